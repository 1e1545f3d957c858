#pragma once
// A player-entered trigger of a level; the volume's own object name says what it does: pickups
// ("default"), checkpoint rings ("Circle"), a falling bridge part ("bridge_stick-triiger"), a bridge
// animation ("bridgeAnimator"), moving planks ("GoDownPlank", "GoUpPlank"), offset switches, fire.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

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

    static constexpr float kBridgeDelay = 0.2f;

    void OnTriggerEnter(platform::Collider& other) override;
    void bridgeRigidBody1();

    static void Reflect(platform::TypeBuilder<triggerscript>& t);

private:
    static void EnableAnimatorAbove(platform::GameObject* from);
};

}  // namespace game
