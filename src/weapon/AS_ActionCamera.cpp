/*
 * Films a shot by taking the view from the scene's other cameras and giving it back when a
 * real-time clock runs out. Presets start that clock with ActionBullet, set the look-at and
 * distance fields, and ask for slow motion, which runs on a second clock of its own. Update checks
 * both clocks and eases the world speed, while FixedUpdate moves the camera. CameraActive and
 * CameraRestore form a pair guarded by cameraTemp: one saves the state of the cameras, the other
 * puts it back.
 */
#include "weapon/AS_ActionCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/device/KeyValueStore.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSpeed.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "state/Keys.h"
#include "weapon/AP_KillCam.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/FPSController.h"

namespace game {

using namespace platform;

void AS_ActionCamera::Reflect(TypeBuilder<AS_ActionCamera>& t) {
    t.field("ActionPresets", &AS_ActionCamera::ActionPresets)
        .field("ObjectLookAt", &AS_ActionCamera::ObjectLookAt)
        .field("TimeDuration", &AS_ActionCamera::TimeDuration)
        .field("SlowTimeDuration", &AS_ActionCamera::SlowTimeDuration)
        .field("PresetIndex", &AS_ActionCamera::PresetIndex)
        .field("RandomIndex", &AS_ActionCamera::RandomIndex)
        .field("Follow", &AS_ActionCamera::Follow)
        .field("Length", &AS_ActionCamera::Length)
        .field("LengthMult", &AS_ActionCamera::LengthMult)
        .field("Damping", &AS_ActionCamera::Damping)
        .field("IgnoreCameraLayer", &AS_ActionCamera::IgnoreCameraLayer)
        .field("ColliderOffset", &AS_ActionCamera::ColliderOffset)
        .field("SpotLight", &AS_ActionCamera::SpotLight)
        .field("CameraOffset", &AS_ActionCamera::CameraOffset)
        .field("LookAtOffset", &AS_ActionCamera::LookAtOffset)
        .field("CollisionEnabled", &AS_ActionCamera::CollisionEnabled)
        .field("HaveAnotherTimeSytem", &AS_ActionCamera::HaveAnotherTimeSytem)
        .field("StyleFromSettings", &AS_ActionCamera::StyleFromSettings)
        .field("HideWhileFilming", &AS_ActionCamera::HideWhileFilming)
        .method("ClearTarget", &AS_ActionCamera::ClearTarget)
        .method("setTarget", &AS_ActionCamera::setTarget)
        .method("ActionBullet", &AS_ActionCamera::ActionBullet)
        .method("TimeSet", &AS_ActionCamera::TimeSet)
        .method("TimeSetNow", &AS_ActionCamera::TimeSetNow);
}

void AS_ActionCamera::Start() {
    instance = this;
    if (StyleFromSettings && AP_KillCam::Enabled()) {
        // With the kill cam off the scene's own preset (the kill cam, which stays quiet) is kept; a
        // style from another build with fewer presets keeps it too.
        const int style = KeyValueStore::Current().GetInt(PrefKeys::KillCamStyle);
        // This has an effect only while RandomIndex is off, since GetPresets otherwise ignores
        // PresetIndex.
        if (style >= 0 && style < static_cast<int>(ActionPresets.size())) PresetIndex = style;
    }
    for (const auto& p : ActionPresets)
        if (AS_ActionPreset* preset = p.get()) preset->Initialize();
    MainCamera = GetComponent<Camera>();
    // The normal physics step is kept here because Update scales it along with the world speed.
    initialFixedTimeStep = Time::fixedDeltaTime;
    cameraPosition = transform()->position();
}

AS_ActionPreset* AS_ActionCamera::GetPresets() {
    if (ActionPresets.empty()) return nullptr;
    const int n = static_cast<int>(ActionPresets.size());
    if (!RandomIndex && PresetIndex >= 0 && PresetIndex < n) return ActionPresets[size_t(PresetIndex)].get();
    return ActionPresets[size_t(Random::Range(0, n))].get();
}

void AS_ActionCamera::Update() {
    const double now = Time::realtimeSinceStartup;
    // Beside another time system the camera would leave the world in its slow motion when that
    // ends; it eases back to normal speed itself unless someone else has set the scale since.
    // Behind a panel the camera's ask waits; it eases what it asked for, not the panel's scale.
    const float asked = WorldSpeed::Asked();
    if (easingBack_ && (timeSetByASK || asked != lastScale_)) easingBack_ = false;
    if (timeSetByASK || !HaveAnotherTimeSytem || easingBack_) {
        // Each Update closes half of the remaining gap, so going from 1 to 0.1 passes 0.55, 0.325
        // and 0.2125. The pace depends on the frame rate, not on seconds.
        float scale = asked + (timeScaleTarget - asked) * 0.5f;
        // Halving only creeps toward 1, so the last thousandth is snapped. Starting from 0.1 the
        // gap of 0.9 falls below that after ten updates.
        if (easingBack_ && std::abs(scale - 1.f) < 1e-3f) {
            scale = 1.f;
            easingBack_ = false;
        }
        // The physics step shrinks with the speed, so slow motion stays smooth: a step of 0.02 at
        // scale 0.25 becomes 0.005.
        WorldSpeed::Ask(scale, initialFixedTimeStep * scale);
        lastScale_ = scale;
        if (timeSetByASK && now >= slowtimeTemp + SlowTimeDuration) {
            timeSetByASK = false;
            timeScaleTarget = 1.f;
            // Without another time system the block above runs on every Update anyway, so only the
            // shared case needs this flag to finish the return to normal speed.
            easingBack_ = HaveAnotherTimeSytem;
        } else if (!timeSetByASK && now >= slowtimeTemp + SlowTimeDuration) {
            timeScaleTarget = 1.f;
        }
    }
    // Once the time is up this runs on every Update, idle ones included, so Follow, LengthMult and
    // the offsets last only while an action started by ActionBullet is running.
    if (now >= timeTemp + TimeDuration) ClearTarget();
    // Another script may switch a camera back on during filming, so the saved ones are forced off
    // again each frame.
    if (cameraTemp)
        for (const auto& c : cams)
            if (Camera* cam = c.get(); cam && cam != MainCamera.get() && cam->enabled()) cam->SetEnabled(false);
    if (Light* spot = SpotLight.get())
        if (Camera* own = MainCamera.get()) spot->SetEnabled(own->enabled());
}

void AS_ActionCamera::FixedUpdate() {
    Transform* t = transform();
    if (!onWallCollision) {
        // Damping is a fraction of the way per physics step and is capped at 1, so the default of
        // 10 puts the camera straight on cameraPosition.
        t->SetPosition(Lerp(t->position(), cameraPosition, std::clamp(Damping, 0.f, 1.f)));
    } else {
        // The wall flag and lengthCast come from the previous step's cast. cameraPosition is
        // brought along so that the camera does not spring back when the wall is gone.
        t->SetPosition(lookAtPosition - t->forward() * lengthCast);
        cameraPosition = t->position();
    }
    t->LookAt(lookAtPosition + LookAtOffset);
    if (GameObject* look = ObjectLookAt.get()) lookAtPosition = look->transform()->position();
    if (Follow) cameraPosition = lookAtPosition - t->forward() * lengthCast + CameraOffset;
    // Set after its use above, so a new LengthMult counts from the next step. A Length of 15 with
    // a LengthMult of 0.2 gives 3.
    lengthCast = Length * LengthMult;

    // Walls between the look-at point and the camera pull the camera in; the ground holds it
    // a metre up.
    onWallCollision = false;
    const Vector3 from = lookAtPosition + LookAtOffset;
    const float d = std::clamp(Distance(from, t->position()), 0.01f, std::max(Length, 0.01f));
    if (InAction) {
        RayHit hit;
        // The cast runs from the look-at point back toward the camera. Objects with an
        // AS_BulletHiter are left out, or the filmed animal itself would count as a wall.
        if (Physics::Raycast(from, -t->forward(), hit, d + ColliderOffset) && hit.gameObject &&
            hit.gameObject != gameObject() && hit.gameObject->layer() != IgnoreCameraLayer &&
            !hit.gameObject->GetComponent<AS_BulletHiter>()) {
            lengthCast = hit.distance;
            onWallCollision = true;
        }
        RayHit ground;
        if (Physics::Raycast(t->position(), {0.f, -1.f, 0.f}, ground, 1.f) && ground.gameObject &&
            ground.gameObject != gameObject() && ground.gameObject->layer() != IgnoreCameraLayer)
            cameraPosition.y = ground.point.y + 1.f;
    }
    if (!CollisionEnabled) onWallCollision = false;
}

void AS_ActionCamera::setTarget() {
    InAction = true;
    // This switches off every scene camera, this one included, so its own camera and listener must
    // be enabled afterwards.
    CameraActive();
    if (Camera* own = MainCamera.get()) {
        own->SetEnabled(true);
        if (auto* ears = own->GetComponent<AudioListener>()) ears->SetEnabled(true);
    }
}

void AS_ActionCamera::SetPosition(Vector3 position, bool blend) {
    cameraPosition = position;
    // With blend the camera stays put here and FixedUpdate brings it to cameraPosition.
    if (!blend) transform()->SetPosition(position);
}

void AS_ActionCamera::SetPositionDistance(Vector3 position, bool blend) {
    lengthCast = Length * LengthMult;
    cameraPosition = position + (-transform()->forward() + CameraOffset) * lengthCast;
    if (!blend) transform()->SetPosition(cameraPosition);
}

// Ends the action but leaves the time scale alone, as slow motion runs out on its own clock. It
// can be called repeatedly, because CameraRestore does nothing once the view is back.
void AS_ActionCamera::ClearTarget() {
    Follow = HitTarget = InAction = Detected = false;
    ObjectLookAt = nullptr;
    ObjectFollowing = nullptr;
    ObjectLookAtRoot = nullptr;
    LengthMult = 1.f;
    lengthCast = 0.f;
    LookAtOffset = Vector3(0.f);
    CameraOffset = Vector3(0.f);
    CameraRestore();
}

void AS_ActionCamera::ActionBullet(float duration) {
    TimeDuration = duration;
    // Real time is used so that slow motion does not stretch the action. A call during filming
    // restarts the clock and keeps the camera states already saved.
    timeTemp = Time::realtimeSinceStartup;
    CollisionEnabled = true;
    setTarget();
}

void AS_ActionCamera::SlowmotionNow(float scale, float duration) {
    timeScaleTarget = scale;
    timeSetByASK = true;
    // Asking at once skips the easing; Update then finds the speed already at its target and holds
    // it.
    WorldSpeed::Ask(scale);
    SlowTimeDuration = duration;
    slowtimeTemp = Time::realtimeSinceStartup;
}

void AS_ActionCamera::Slowmotion(float scale, float duration) {
    timeScaleTarget = scale;
    timeSetByASK = true;
    SlowTimeDuration = duration;
    slowtimeTemp = Time::realtimeSinceStartup;
}

void AS_ActionCamera::SlowmotionOnce(float scale, float duration) {
    // Repeating the current target leaves the clock running, so a caller may ask every frame
    // without prolonging the slow motion.
    if (timeScaleTarget != scale) Slowmotion(scale, duration);
}

void AS_ActionCamera::TimeSet(float scale) {
    timeScaleTarget = scale;
    timeSetByASK = true;
}

void AS_ActionCamera::TimeSetNow(float scale) {
    TimeSet(scale);
    WorldSpeed::Ask(scale);
}

void AS_ActionCamera::SetLookAtPosition(Vector3 pos) {
    lookAtPosition = pos;
    // FixedUpdate would overwrite the position with that of a remaining ObjectLookAt.
    ObjectLookAt = nullptr;
}

std::vector<Camera*> AS_ActionCamera::SceneCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (!c->renderedByHand) out.push_back(c);
    return out;
}

void AS_ActionCamera::CameraActive() {
    // A second snapshot during filming would record the cameras as switched off, and the restore
    // would then leave them dark.
    if (cameraTemp) return;
    cams.clear();
    cameraEnabledTemp.clear();
    audiolistenerEnabledTemp.clear();
    for (Camera* c : SceneCameras()) {
        cams.emplace_back(c);
        cameraEnabledTemp.push_back(c->enabled());
        auto* ears = c->GetComponent<AudioListener>();
        // A camera without a listener is stored as false, which keeps this list in step with the
        // camera list by index.
        audiolistenerEnabledTemp.push_back(ears && ears->enabled());
        c->SetEnabled(false);
        if (ears) ears->SetEnabled(false);
    }
    cameraTemp = true;
    HideUi();
}

void AS_ActionCamera::HideUi() {
    if (!HideWhileFilming)  // the rig is another prefab: its interface is found by name
        if (const FPSController* fps = FPSController::instance.get())
            if (Transform* ui = fps->transform()->Find("UI")) HideWhileFilming = ui->gameObject();
    // Only an interface that was showing is marked, so ShowUi never opens one that was already
    // closed.
    if (GameObject* ui = HideWhileFilming.get(); ui && ui->activeSelf()) {
        ui->SetActive(false);
        uiHidden_ = true;
    }
}

void AS_ActionCamera::ShowUi() {
    if (!uiHidden_) return;
    uiHidden_ = false;
    if (GameObject* ui = HideWhileFilming.get()) ui->SetActive(true);
}

void AS_ActionCamera::CameraRestore() {
    if (!cameraTemp) return;
    cameraTemp = false;
    // The interface comes back before the camera count is compared, so it returns even when the
    // cameras are left as they are.
    ShowUi();
    const std::vector<Camera*> now = SceneCameras();
    if (now.size() != cameraEnabledTemp.size()) return;  // a camera came or went: leave them
    // States are matched by position in the list, which relies on SceneCameras giving the same
    // order as when they were saved.
    for (size_t i = 0; i < now.size(); ++i) {
        now[i]->SetEnabled(cameraEnabledTemp[i]);
        if (auto* ears = now[i]->GetComponent<AudioListener>()) ears->SetEnabled(audiolistenerEnabledTemp[i]);
    }
}

}  // namespace game
