#pragma once
// Removes an animal whose AI component has gone.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class CheckAIWorking : public platform::Behaviour {
public:
    void Update() override;
    static void Reflect(platform::TypeBuilder<CheckAIWorking>&) {}
};

}  // namespace game
