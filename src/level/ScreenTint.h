#pragma once
// A full-screen colour tint drawn over the cameras while enabled: every pixel
// becomes pixel * multiply + add. The thermal view switches it on the
// first-person camera.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace game {

class ScreenTint : public platform::Behaviour {
public:
    platform::Vector3 multiply{0.35f, 0.55f, 1.0f};
    platform::Vector3 add{0.0f, 0.04f, 0.12f};

    void Awake() override;

    static void Reflect(platform::TypeBuilder<ScreenTint>& t) {
        t.field("multiply", &ScreenTint::multiply).field("add", &ScreenTint::add);
    }
};

}  // namespace game
