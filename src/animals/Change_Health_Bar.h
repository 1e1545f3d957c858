#pragma once
// A health bar over an animal driven by the animal AI, or on the player rig driven by its health: the
// fill shows current over starting health.
// The bar refreshes itself whenever the AI's health changes.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Image.h"

namespace game {

class Change_Health_Bar : public platform::Behaviour {
public:
    platform::Ref<platform::Image> Healthbar;
    float currentHelth = 0.f;
    float TotalHealth = 0.f;

    void Start() override;
    void Update() override;
    void ChangeHealthBar();

    static void Reflect(platform::TypeBuilder<Change_Health_Bar>& t);

private:
    void Read();
    float Live() const;  // the health it follows, as it is now
};

}  // namespace game
