#pragma once
// A marker on animals that carries no behaviour.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class Animal_Detection : public platform::Behaviour {
public:
    static void Reflect(platform::TypeBuilder<Animal_Detection>&) {}
};

}  // namespace game
