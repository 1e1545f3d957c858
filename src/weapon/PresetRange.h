#pragma once
// Drives the camera-preset range scene: every few real seconds, once the last action is over, it
// fires a bullet from the muzzle at the target with the next preset of the action camera, so each
// preset films its shot in turn.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "weapon/AS_ActionCamera.h"

namespace game {

class PresetRange : public platform::Behaviour {
public:
    platform::Ref<AS_ActionCamera> actionCamera;
    platform::Ref<platform::GameObject> bulletTemplate;
    platform::Ref<platform::GameObject> muzzle;
    platform::Ref<platform::GameObject> target;
    float interval = 1.f;  // real seconds of calm between shots

    void Update() override;

    int shotsFired() const { return shots_; }

    static void Reflect(platform::TypeBuilder<PresetRange>& t) {
        t.field("actionCamera", &PresetRange::actionCamera)
            .field("bulletTemplate", &PresetRange::bulletTemplate)
            .field("muzzle", &PresetRange::muzzle)
            .field("target", &PresetRange::target)
            .field("interval", &PresetRange::interval);
    }

private:
    int shots_ = 0;
    double calmSince_ = -1.0;
    platform::Ref<platform::GameObject> live_;
};

}  // namespace game
