#pragma once
// Creates a bullet at its own position, unrotated (for scene events).
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class fireOn : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> bullet;

    void fire();

    static void Reflect(platform::TypeBuilder<fireOn>& t) {
        t.field("bullet", &fireOn::bullet).method("fire", &fireOn::fire);
    }
};

}  // namespace game
