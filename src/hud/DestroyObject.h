#pragma once
// On a corpse: plays its death clip at the set speed and removes the object 5 s later.
#include "platform/anim/Animation.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"

namespace game {

class DestroyObject : public platform::Behaviour {
public:
    static constexpr float kLifeSeconds = 5.f;
    platform::Ref<platform::Animation> anim;
    float animationSpeed = 1.f;

    void Start() override;

    static void Reflect(platform::TypeBuilder<DestroyObject>& t) {
        t.field("animationSpeed", &DestroyObject::animationSpeed);
    }
};

}  // namespace game
