#pragma once
// On an attacker's bite volume: a player that touches it sees the blood overlay for a second and
// loses DamageHealth from the health it sees (else from its character health).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace game {

class damageGiver : public platform::Behaviour {
public:
    int DamageToGive = 0;
    platform::Ref<platform::GameObject> HitFx;
    platform::Ref<platform::GameObject> DamageImage;
    int DamageHealth = 10;

    static constexpr float kOverlaySeconds = 1.f;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnDestroy() override;
    void HideImage();

    static void Reflect(platform::TypeBuilder<damageGiver>& t);
};

}  // namespace game
