#pragma once
// Keeps a marker object on the terrain surface: its height follows the active terrain's sample.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class AlignWaypoint : public platform::Behaviour {
public:
    void Update() override;
    static void Reflect(platform::TypeBuilder<AlignWaypoint>&) {}
};

}  // namespace game
