#pragma once
// The minimap camera's object: it stays over the player at its own height.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game {

class MiniMap : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> player;

    void FixedUpdate() override;

    static void Reflect(platform::TypeBuilder<MiniMap>& t) { t.field("player", &MiniMap::player); }
};

}  // namespace game
