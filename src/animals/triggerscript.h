#pragma once
// A player-entered trigger of a level; the volume's own object name says what it does: pickups
// ("default"), checkpoint rings ("Circle"), a falling bridge part ("bridge_stick-triiger"), a bridge
// animation ("bridgeAnimator"), moving planks ("GoDownPlank", "GoUpPlank"), offset switches, fire.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/UiBinding.h"

namespace platform {
class AudioSource;
}

namespace game {

class triggerscript : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> bridgeAnimator, downPlank, upPlank;
    platform::Ref<platform::GameObject> Hitparticle, Hitparticle1;
    platform::Ref<platform::AudioSource> checkpointClip, coinAudio;
    std::vector<platform::Ref<platform::GameObject>> fireOpeners;
    platform::Ref<platform::GameObject> rotatingPlane, mainCamera;
    // Called on the player's first entry: a checkpoint or pick-up that ends an objective.
    std::vector<platform::UiBinding> onEnter;

    static constexpr float kBridgeDelay = 0.2f;

    void OnTriggerEnter(platform::Collider& other) override;
    void bridgeRigidBody1();

    static void Reflect(platform::TypeBuilder<triggerscript>& t);

private:
    static void EnableAnimatorAbove(platform::GameObject* from);

    bool entered_ = false;
};

}  // namespace game
