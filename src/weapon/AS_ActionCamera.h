#pragma once
// The cinematic action camera: when a bullet's camera preset starts an action it takes the view
// from every other camera, chases the bullet or the struck animal, eases the time scale toward
// its target, and hands the view back after a set number of real seconds.
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "weapon/AS_ActionPreset.h"

namespace game {

class AS_ActionCamera : public platform::Behaviour {
public:
    static inline platform::Ref<AS_ActionCamera> instance;
    static inline float initialFixedTimeStep = 0.02f;

    std::vector<platform::Ref<AS_ActionPreset>> ActionPresets;
    platform::Ref<platform::GameObject> ObjectLookAt;
    platform::Ref<platform::GameObject> ObjectFollowing;
    platform::Ref<platform::GameObject> ObjectLookAtRoot;
    platform::Vector3 PositionHit{0.f};
    float TimeDuration = 2.f;
    float SlowTimeDuration = 2.f;
    int PresetIndex = 0;
    bool RandomIndex = true;
    bool InAction = false;
    bool Detected = false;
    bool HitTarget = false;
    float timeScaleTarget = 1.f;
    bool cameraTemp = false;
    bool Follow = false;
    float Length = 15.f;
    float LengthMult = 0.f;
    float lengthCast = 0.f;
    float Damping = 10.f;
    int IgnoreCameraLayer = 11;
    float ColliderOffset = 1.f;
    platform::Ref<platform::Light> SpotLight;
    platform::Ref<platform::Camera> MainCamera;
    bool timeSetByASK = false;
    platform::Vector3 CameraOffset{0.f};
    platform::Vector3 cameraPosition{0.f};
    platform::Vector3 LookAtOffset{0.f};
    platform::Vector3 lookAtPosition{0.f};
    bool CollisionEnabled = true;
    bool onWallCollision = false;
    bool HaveAnotherTimeSytem = false;
    // Takes PresetIndex from the stored kill-cam style when that names one of the presets.
    bool StyleFromSettings = false;
    // Put away while this camera films (the rig's scope overlay and aim marks; found on the
    // first-person rig by name when left empty).
    platform::Ref<platform::GameObject> HideWhileFilming;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // A preset for a new bullet: none for an empty list, the fixed one when RandomIndex is off
    // and PresetIndex is valid, otherwise a random one.
    AS_ActionPreset* GetPresets();
    void setTarget();
    void SetPosition(platform::Vector3 position, bool blend);
    void SetPositionDistance(platform::Vector3 position, bool blend);
    void ClearTarget();

    void ActionBullet(float duration);
    void SlowmotionNow(float scale, float duration);
    void Slowmotion(float scale, float duration);
    void SlowmotionOnce(float scale, float duration);
    void TimeSet(float scale);
    void TimeSetNow(float scale);
    void SetLookAtPosition(platform::Vector3 pos);

    // The other cameras are switched off by this one right now.
    bool filming() const { return cameraTemp; }
    // Real time at which the action and the slow motion started.
    double actionStartedAt() const { return timeTemp; }
    double slowStartedAt() const { return slowtimeTemp; }

    static void Reflect(platform::TypeBuilder<AS_ActionCamera>& t);

private:
    void CameraActive();
    void CameraRestore();
    static std::vector<platform::Camera*> SceneCameras();

    void HideUi();
    void ShowUi();

    bool uiHidden_ = false;
    double timeTemp = 0.0;
    double slowtimeTemp = 0.0;
    std::vector<bool> cameraEnabledTemp;
    std::vector<bool> audiolistenerEnabledTemp;
    std::vector<platform::Ref<platform::Camera>> cams;
    bool easingBack_ = false;
    float lastScale_ = 1.f;
};

}  // namespace game
