#pragma once
// The rifle: firing cycle (fire, cool down, work the bolt, reload), ammunition, scope zoom,
// sway and recoil, casings and sounds, and the follow shot when the aim indicator is green.
#include <string>
#include <vector>

#include "platform/assets/SoundClipData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Asset.h"
#include "platform/core/Coroutine.h"
#include "platform/render/Camera.h"
#include "weapon/ShotUi.h"
#include "weapon/bulletRayHit.h"

namespace platform {
class Animation;
}

namespace game {

class PlayerView;
class TimeManager;

class Gun : public bulletRayHit {
public:
    static inline platform::Ref<Gun> instance;
    // The follow camera must let go of the bullet.
    static inline bool camDetachChk = false;

    enum State { Ready = 0, Cooldown = 1, Bolt = 2, ReloadRequested = 3, Reloading = 4 };

    bool Active = true;
    platform::Ref<platform::GameObject> Bullets;
    platform::Ref<platform::GameObject> Shell;
    platform::Ref<platform::GameObject> ShellSpawn;
    platform::Ref<platform::Camera> NormalCamera;
    float FireRate = 0.2f;
    float KickPower = 10.f;
    std::vector<float> ZoomFOVLists;
    int IndexZoom = 0;
    platform::Vector2 Offset{0.f};
    float CooldownTime = 0.8f;
    float BoltTime = 0.35f;
    bool HideGunWhileZooming = true;
    platform::Asset<platform::SoundClipData> SoundGunFire, SoundBoltStart, SoundBoltEnd, SoundReloadStart,
        SoundReloadEnd;
    float MouseSensitive = 1.f;
    bool Zooming = false;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int BulletNum = 1;
    int Spread = 0;
    int Clip = 30;
    int ClipSize = 30;
    int AmmoIn = 1;
    int AmmoPack = 90;
    float fovTemp = 60.f;
    std::string IdlePose = "Idle", ShootPose = "Shoot", ReloadPose = "Reload", BoltPose = "Bolt";
    platform::Ref<platform::Image> crossHairOwnUse;  // scope overlay
    platform::Ref<platform::Image> simpleAim;        // aim indicator
    platform::Ref<platform::Slider> mainSlider;      // zoom steps
    platform::Ref<platform::Camera> followCam;
    platform::Ref<platform::Camera> gunCam;
    platform::Ref<platform::GameObject> firstGun;
    std::vector<platform::Ref<platform::GameObject>> gunHideParts;
    platform::Ref<platform::GameObject> followInitialPosition;
    platform::Ref<platform::GameObject> followCamEndPosition;
    platform::Ref<platform::GameObject> fireGlow;
    platform::Ref<TimeManager> time;
    bool tempChk = false;

    // Run-time state.
    float MouseSensitiveZoom = 0.5f;
    bool boltout = false;
    double timefire = 0.0;
    double cooldowntime = 0.0;
    int gunState = Ready;
    platform::Ref<platform::AudioSource> audiosource;
    platform::Quaternion rotationTemp{1, 0, 0, 0};
    platform::Vector3 positionTemp{0.f};
    platform::Ref<platform::GameObject> bullet;

    // Rounds that can be fired before the next reload: the one in the chamber and the magazine's.
    // The round the bolt is working into the chamber counts already, so the count never dips.
    int RoundsLoaded() const { return Clip + AmmoIn + (gunState == Bolt && AmmoIn == 0 ? 1 : 0); }

    // The first-person controller found under the rig (may be missing).
    PlayerView* FPSmotor() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    void Shoot();
    void Reload();
    void Zoom();
    void ZoomToggle();
    void ZoomDelta(int plus);
    void ZoomButton();
    void ZoomButton1();
    void sliderValue();
    void OffsetAdjust(platform::Vector2 adj) { Offset += adj; }
    void SetActive(bool active);
    void chkTrue() { chk_ = true; }
    void bulletOn();
    // The view back at the scope at normal speed.
    void CamReset();
    // The bullet of a shot is being removed.
    void BulletRemoved();

    static void Reflect(platform::TypeBuilder<Gun>& t);

private:
    void FiringCycle();
    void ThrowShell();
    void PlayOnce(const platform::Asset<platform::SoundClipData>& clip);
    float ClipProgress(const std::string& clip);
    bool HasClip(const std::string& clip);
    void StartClip(const std::string& clip, float fade);
    void StartFollowShot();
    platform::Coroutine FollowSequence();
    void SlowMotion(float timeValue, float duration);
    platform::Animation* anim() const;

    platform::Ref<platform::Component> motor_;
    std::vector<platform::Ref<platform::GameObject>> pendingLaunch_;
    bool shotInFlight_ = false;   // a bullet of ours may have slowed time
    bool riderReleased_ = false;  // the follow camera let go of a blocked bullet
    bool aimShownAtShot_ = true;  // the indicator was up when the last shot left (the scope's ring)
    bool chk_ = false;
};

}  // namespace game
