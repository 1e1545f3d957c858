#pragma once
// An on-screen button: held while a finger that went down inside `rect` stays inside it; feeds the
// named button (GetButton/GetButtonDown/GetButtonUp).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/input/OnScreenControl.h"

namespace platform {

class TouchButton : public Behaviour, public OnScreenControl {
public:
    Rect rect;  // pixels, origin bottom left
    std::string button = "Fire1";

    bool pressed() const { return pressed_; }

    void OnEnable() override;
    void OnDisable() override;
    void Evaluate(const std::vector<Touch>& touches, ControlOutput& out) override;
    void Release() override;

    static void Reflect(TypeBuilder<TouchButton>& t) {
        t.field("rect", &TouchButton::rect).field("button", &TouchButton::button);
    }

private:
    int fingerId_ = -1;
    bool pressed_ = false;
};

}  // namespace platform
