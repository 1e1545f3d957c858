#pragma once
// Trails a target from behind at a distance and height, easing yaw and height.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class SmoothFollow : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> target;
    float distance = 10.f;
    float height = 5.f;
    float heightDamping = 2.f;
    float rotationDamping = 3.f;

    void LateUpdate() override;
    void looktarget(platform::GameObject* t) { target = t; }

    static void Reflect(platform::TypeBuilder<SmoothFollow>& t);
};

}  // namespace game
