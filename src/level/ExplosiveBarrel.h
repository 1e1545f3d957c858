#pragma once
// A fuel barrel an objective asks the player to shoot: the bullet's damage blows it up, which
// shows its blast, switches off what it wrecks (the tank beside it) and calls its bindings
// (Progressed, where the barrel ends an objective). Its collider carries a hit zone so the bullet
// sends it the damage.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/UiBinding.h"

namespace game {

class ExplosiveBarrel : public platform::Behaviour {
public:
    float hp = 1.f;
    platform::Ref<platform::GameObject> Blast;                 // shown when it blows
    std::vector<platform::Ref<platform::GameObject>> Wrecks;  // switched off when it blows
    std::vector<platform::UiBinding> onDestroyed;

    void ApplyDamage(float damage);
    bool destroyed() const { return destroyed_; }

    static void Reflect(platform::TypeBuilder<ExplosiveBarrel>& t);

private:
    bool destroyed_ = false;
};

}  // namespace game
