#pragma once
// A HUD control's key label ("P" under the pause button), written from the binding of its virtual
// button as it is now, so a key rebound in the controls reads right.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class BoundKeyLabel : public platform::Behaviour {
public:
    std::string button;  // the virtual button whose key is shown ("Pause")

    void Update() override;
    static void Reflect(platform::TypeBuilder<BoundKeyLabel>& t) { t.field("button", &BoundKeyLabel::button); }

private:
    std::string shown_;
    bool written_ = false;
};

}  // namespace game
