/*
 * Drives a rifle through a state machine advanced once per Update while Active: a shot leads to
 * Cooldown, Bolt and, when the magazine is empty, a reload. Shoot spawns the bullets, then either
 * queues them for a short delayed launch or, when the aim indicator is green, starts a follow shot
 * in which a second camera rides the bullet in slow motion. LateUpdate hands the view back once
 * that bullet is gone or the ride has ended. The static follow::followChk, the bullet reference
 * and NormalCamera's enabled state together tell these parts whether a ride is on.
 */
#include "weapon/Gun.h"

#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/ai/AnimalNoise.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSpeed.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screen.h"
#include "state/PlayerSettings.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/AS_Bullet.h"
#include "weapon/PlayerView.h"
#include "weapon/ShotSpawn.h"
#include "weapon/SmoothFollow.h"
#include "weapon/TimeManager.h"
#include "weapon/bulletDetector.h"
#include "weapon/camRAy.h"
#include "weapon/follow.h"

namespace game {

using namespace platform;

namespace {
constexpr float kShellSpin = 25.f;  // radians a second: about four turns
// The widest turn between the indicator's paint and the shot that still fires at the zone shown.
const float kShownZoneCos = std::cos(2.f * 3.14159265f / 180.f);
}  // namespace

// The strings are the names other code uses to reach these members: Shoot passes "bulletOn" to
// Invoke, so renaming a method means changing both places.
void Gun::Reflect(TypeBuilder<Gun>& t) {
    t.field("Active", &Gun::Active)
        .field("Bullets", &Gun::Bullets)
        .field("Shell", &Gun::Shell)
        .field("ShellSpawn", &Gun::ShellSpawn)
        .field("NormalCamera", &Gun::NormalCamera)
        .field("FireRate", &Gun::FireRate)
        .field("KickPower", &Gun::KickPower)
        .field("ZoomFOVLists", &Gun::ZoomFOVLists)
        .field("IndexZoom", &Gun::IndexZoom)
        .field("Offset", &Gun::Offset)
        .field("CooldownTime", &Gun::CooldownTime)
        .field("BoltTime", &Gun::BoltTime)
        .field("HideGunWhileZooming", &Gun::HideGunWhileZooming)
        .field("SoundGunFire", &Gun::SoundGunFire)
        .field("SoundBoltStart", &Gun::SoundBoltStart)
        .field("SoundBoltEnd", &Gun::SoundBoltEnd)
        .field("SoundReloadStart", &Gun::SoundReloadStart)
        .field("SoundReloadEnd", &Gun::SoundReloadEnd)
        .field("MouseSensitive", &Gun::MouseSensitive)
        .field("Zooming", &Gun::Zooming)
        .field("SemiAuto", &Gun::SemiAuto)
        .field("InfinityAmmo", &Gun::InfinityAmmo)
        .field("BulletNum", &Gun::BulletNum)
        .field("Spread", &Gun::Spread)
        .field("Clip", &Gun::Clip)
        .field("ClipSize", &Gun::ClipSize)
        .field("AmmoIn", &Gun::AmmoIn)
        .field("AmmoPack", &Gun::AmmoPack)
        .field("fovTemp", &Gun::fovTemp)
        .field("IdlePose", &Gun::IdlePose)
        .field("ShootPose", &Gun::ShootPose)
        .field("ReloadPose", &Gun::ReloadPose)
        .field("BoltPose", &Gun::BoltPose)
        .field("crossHairOwnUse", &Gun::crossHairOwnUse)
        .field("simpleAim", &Gun::simpleAim)
        .field("mainSlider", &Gun::mainSlider)
        .field("followCam", &Gun::followCam)
        .field("gunCam", &Gun::gunCam)
        .field("firstGun", &Gun::firstGun)
        .field("gunHideParts", &Gun::gunHideParts)
        .field("followInitialPosition", &Gun::followInitialPosition)
        .field("followCamEndPosition", &Gun::followCamEndPosition)
        .field("fireGlow", &Gun::fireGlow)
        .field("time", &Gun::time)
        .field("tempChk", &Gun::tempChk)
        .method("Shoot", &Gun::Shoot)
        .method("Reload", &Gun::Reload)
        .method("Zoom", &Gun::Zoom)
        .method("ZoomToggle", &Gun::ZoomToggle)
        .method("ZoomDelta", &Gun::ZoomDelta)
        .method("ZoomButton", &Gun::ZoomButton)
        .method("ZoomButton1", &Gun::ZoomButton1)
        .method("sliderValue", &Gun::sliderValue)
        .method("SetActive", &Gun::SetActive)
        .method("chkTrue", &Gun::chkTrue)
        .method("bulletOn", &Gun::bulletOn)
        .method("CamReset", &Gun::CamReset);
}

Animation* Gun::anim() const { return gameObject()->GetComponentInChildren<Animation>(true); }

// motor_ is held as a Component, and PlayerView is a separate interface beside it, so a
// dynamic_cast is needed. It yields null when Start found no controller, and callers must check
// for that.
PlayerView* Gun::FPSmotor() const { return dynamic_cast<PlayerView*>(motor_.get()); }

// Records the rest pose that SetActive and FixedUpdate work from, then lowers the rifle by Vec::up
// so that FixedUpdate's easing raises it into view.
void Gun::Awake() {
    Transform* t = transform();
    rotationTemp = t->localRotation();
    positionTemp = t->localPosition();
    t->SetLocalPosition(positionTemp - Vec::up);
}

void Gun::Start() {
    instance = this;
    // The firing cycle waits on the progress of the bolt and reload clips, so they have to keep
    // advancing even when the rifle is not drawn.
    if (Animation* a = anim()) a->cullingType = AnimationCullingType::AlwaysAnimate;
    motor_.reset();
    // The search starts at the top-most object and includes inactive ones; the first component
    // that implements PlayerView wins.
    for (Component* c : transform()->root()->gameObject()->GetComponentsInChildren<Component>(true))
        if (dynamic_cast<PlayerView*>(c)) {
            motor_ = c;
            break;
        }
    Zooming = false;
    audiosource = GetComponent<AudioSource>();
    // The camera's own field of view replaces the configured fovTemp and becomes the unzoomed
    // value that Update and SetActive return to.
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
    // The chamber holds one round at most. With Clip 30, ClipSize 30 and AmmoIn 1, the next step
    // leaves 29 in the magazine, so RoundsLoaded gives 30.
    if (AmmoIn > 1) AmmoIn = 1;
    // The chambered round is one of the magazine's, as after every reload: a full rifle holds ClipSize.
    if (AmmoIn == 1 && Clip >= ClipSize && ClipSize > 0) Clip = ClipSize - 1;
}

// Showing and hiding both drop the zoom, restore the field of view at once instead of easing it,
// and lower the rifle so it rises again. gunState is left as it is, and the cycle stands still
// while Active is false.
void Gun::SetActive(bool active) {
    Active = active;
    for (Transform* child : transform()->children()) child->gameObject()->SetActive(active);
    IndexZoom = 0;
    Zooming = false;
    transform()->SetLocalPosition(positionTemp - Vec::up);
    if (NormalCamera) NormalCamera->fieldOfView = fovTemp;
}

// ---- commands ----

void Gun::Reload() {
    // A request outside Ready is dropped, not queued. Rounds still loaded are discarded rather
    // than returned to AmmoPack, which is why the reload can later overwrite Clip.
    if (gunState != Ready) return;
    Clip = 0;
    AmmoIn = 0;
    gunState = ReloadRequested;
}

void Gun::Zoom() { Zooming = !Zooming; }

// Steps through the zoom list and then out of the scope. With three entries and IndexZoom 0, the
// calls give index 1, index 2, then index 0 with Zooming off.
void Gun::ZoomToggle() {
    Zooming = true;
    // The cast to int matters for an empty list: the last index becomes -1 and the call ends
    // unzoomed, where unsigned arithmetic would wrap to a huge number.
    if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) {
        ++IndexZoom;
    } else {
        IndexZoom = 0;
        Zooming = false;
    }
}

// Unlike ZoomToggle this stops at both ends of the list and leaves Zooming alone. A plus of zero
// counts as a step down.
void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    if (plus > 0) {
        if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) ++IndexZoom;
    } else if (IndexZoom > 0) {
        --IndexZoom;
    }
}

void Gun::ZoomButton() {
    Zooming = true;
    if (mainSlider) {
        // Any value above zero means zoomed to sliderValue, and 0.15 truncates to index 0, so the
        // scope opens at the first zoom step.
        mainSlider->SetValue(0.15f);
        mainSlider->gameObject()->SetActive(true);
    }
    if (simpleAim) simpleAim->SetEnabled(false);
}

void Gun::ZoomButton1() {
    Zooming = false;
    if (mainSlider) {
        // Zero is the slider value that sliderValue treats as leaving the scope.
        mainSlider->SetValue(0.f);
        mainSlider->gameObject()->SetActive(false);
    }
    if (simpleAim) simpleAim->SetEnabled(true);
}

void Gun::sliderValue() {
    if (!mainSlider) return;
    float v = mainSlider->value;
    int last = static_cast<int>(ZoomFOVLists.size()) - 1;
    // The fraction is cut off, so 2.7 selects entry 2. With an empty list last is -1, and an
    // IndexZoom of 0 is left untouched.
    if (IndexZoom <= last) IndexZoom = std::clamp(static_cast<int>(v), 0, std::max(last, 0));
    if (v > 0.f) {
        Zooming = true;
        if (simpleAim) simpleAim->SetEnabled(false);
    } else if (v == 0.f) {
        Zooming = false;
        if (simpleAim) simpleAim->SetEnabled(true);
        ShowOverlay(crossHairOwnUse.get(), false);
    }
}

// ---- firing ----

void Gun::PlayOnce(const Asset<SoundClipData>& clip) {
    if (audiosource && clip) audiosource->PlayOneShot(clip);
}

void Gun::Shoot() {
    // Both gates must be open: more than FireRate seconds since the last shot, and the cycle back
    // at Ready. A trigger pull during cooldown, bolt or reload is ignored, not remembered.
    if (!Active || !(Time::time > timefire + FireRate) || gunState != Ready) return;
    if (AmmoIn >= 1) {
        if (PlayerView* v = FPSmotor()) v->stunY = KickPower;
        PlayOnce(SoundGunFire);
        Input::Rumble(0.6f, 1.f, 0.15f);  // the kick, felt in the hands where the controller can
        // Every animal within earshot hears the shot, and knows where it came from.
        platform::AnimalNoise::Announce(transform()->position(), platform::NoiseKind::Gunshot);
        for (int i = 0; i < BulletNum; ++i) {
            // Without a bullet template the shot still makes its noise, plays its clip and uses a
            // round; only the projectile is left out.
            if (!Bullets) continue;
            // One camera rides one bullet. While it does, further bullets (the other pellets of the
            // shot, or a shot fired during the ride) fly plain and leave the ride alone.
            const bool riding = NormalCamera && !NormalCamera->enabled() && follow::followChk;
            Vector3 pos = transform()->position();
            Quaternion rot = IdentityRotation();
            Vector3 fwd = Vec::forward;
            if (NormalCamera) {
                // The bullet starts from the middle of the view rather than from the rifle's own
                // transform, so it follows what the player sees.
                Vector3 centre(static_cast<float>(NormalCamera->pixelWidth() / 2),
                               static_cast<float>(NormalCamera->pixelHeight() / 2), 0.f);
                pos = NormalCamera->ScreenToWorldPoint(centre);
                rot = NormalCamera->transform()->rotation();
                fwd = NormalCamera->transform()->forward();
                // The indicator was painted before this frame turned the view (and the hand shook);
                // paint it again along the line this bullet takes, so green means this bullet's line
                // crosses a zone. When that line has slipped off the zone the player saw green (the
                // animal ran on since the paint), the line goes through that zone where it is now;
                // only as far as a frame of shake and a running animal go, so a view flicked well off
                // the zone fires where it points.
                if (!riding)
                    if (auto* aim = NormalCamera->GetComponent<camRAy>()) {
                        const Vector3 eye = NormalCamera->transform()->position();
                        Vector3 zone;
                        // A zone practically at the eye has no usable direction, and normalising a
                        // vector of almost no length would give garbage.
                        const bool shown = aim->ShownTarget(zone) && Magnitude(zone - eye) > 1e-3f;
                        // This is the same Offset scaling as the bullet's direction below but
                        // without Spread, so the indicator judges the line before random scatter.
                        aim->Aim(eye, Normalized(fwd + 0.001f * Vector3(Offset.x, Offset.y, 0.f)));
                        if (shown && aim->simpleAim && aim->simpleAim->color != Color::green() &&
                            glm::dot(Normalized(zone - eye), fwd) > kShownZoneCos) {
                            // The two-degree limit allows about 3.5 units of slip for a zone 100
                            // units away. Beyond that the shot keeps the view's direction.
                            fwd = Normalized(zone - eye);
                            aim->Aim(eye, Normalized(fwd + 0.001f * Vector3(Offset.x, Offset.y, 0.f)));
                        }
                    }
            }
            if (!riding) {
                // Read after the repaint above, so the decision rests on the line being fired. The
                // flag stays set through the ride and makes later pellets of the same shot count
                // as riding.
                follow::followChk = simpleAim && simpleAim->color == Color::green();
                // Must be saved before StartFollowShot switches the indicator off; CamReset uses
                // it to restore the scope as it was.
                aimShownAtShot_ = simpleAim && simpleAim->enabled();
            }
            GameObject* b = SpawnFromTemplate(*Bullets, pos, rot);
            if (!b) continue;
            // During a ride this reference stays on the ridden bullet, because FollowSequence and
            // LateUpdate act on it and its disappearance ends the ride.
            if (!riding) bullet = b;
            // Lets Update know that a shot may have slowed time, so it restores normal speed once
            // the bullet is gone.
            shotInFlight_ = true;
            int r1 = Random::Range(-Spread, Spread), r2 = Random::Range(-Spread, Spread),
                r3 = Random::Range(-Spread, Spread);
            // One unit of Offset or Spread shifts the unit-length direction by 0.001 on a world
            // axis. With no Offset, a Spread of 10 moves each axis by up to 0.01, about one degree
            // at most in all.
            Vector3 dir = fwd + 0.001f * Vector3(Offset.x + static_cast<float>(r1), Offset.y + static_cast<float>(r2),
                                                 static_cast<float>(r3));
            b->transform()->SetForward(Normalized(dir));
            if (riding || !follow::followChk) {
                // The bullet's flight component is switched on later by bulletOn; for a followed
                // bullet FollowSequence does this instead, after the camera is attached.
                pendingLaunch_.push_back(b);
                Invoke("bulletOn", 0.01f);
            } else {
                StartFollowShot();
            }
        }
        // Marks this shot's casing as still in the rifle. ThrowShell sets the flag, which keeps
        // the Bolt state from throwing a second one.
        boltout = false;
        if (Animation* a = anim()) {
            a->Stop();
            a->Play(ShootPose);
        }
        // timefire spaces the shots by FireRate, while cooldowntime sets when the Cooldown state
        // may end.
        timefire = cooldowntime = Time::time;
        // A semi-automatic rifle throws its casing and feeds the chamber at once, staying in
        // Ready: Clip 29 becomes 28 and AmmoIn stays 1.
        if (SemiAuto) {
            ThrowShell();
            if (Clip >= 1) {
                --Clip;
                AmmoIn = 1;
            } else {
                gunState = ReloadRequested;
            }
        } else {
            // A bolt rifle only empties the chamber here; the next round leaves Clip when the Bolt
            // state begins.
            gunState = Cooldown;
            --AmmoIn;
        }
    }
    // This overrides Cooldown, so a shot that leaves the magazine empty goes directly to the
    // reload. It also starts a reload when the trigger is pulled on an empty rifle.
    if (Clip <= 0) gunState = ReloadRequested;
}

void Gun::bulletOn() {
    // Every bullet of the shot flies, not just the last one remembered.
    for (auto& b : pendingLaunch_)
        if (b)
            if (auto* flight = b->GetComponent<AS_Bullet>()) flight->SetEnabled(true);
    // Each queued pellet schedules its own call, but the first one launches the whole list and the
    // rest find it empty.
    pendingLaunch_.clear();
}

void Gun::ThrowShell() {
    // Returning early leaves boltout false, since no casing has come out.
    if (!Shell || !ShellSpawn) return;
    Transform* spawn = ShellSpawn->transform();
    GameObject* s = SpawnFromTemplate(*Shell, spawn->position(), spawn->rotation());
    if (!s) return;
    if (auto* rb = s->GetComponentInChildren<Rigidbody>()) {
        rb->AddForce(2.f * spawn->right());
        // A few turns a second about a random axis, whatever the case weighs: a torque sized in
        // degrees on a 10 g case spun it faster than a step can follow, and the solver gave NaN.
        rb->AddTorque(kShellSpin * Random::onUnitSphere(), ForceMode::VelocityChange);
    }
    platform::Destroy(s, 5.f);
    boltout = true;
}

bool Gun::HasClip(const std::string& clip) {
    Animation* a = anim();
    return a && a->GetState(clip);
}

// A clip that ran out stops and rewinds; it counts as finished then, not as started again.
float Gun::ClipProgress(const std::string& clip) {
    Animation* a = anim();
    AnimationState* s = a ? a->GetState(clip) : nullptr;
    // A missing clip counts as finished, so a rifle without a bolt animation passes through Bolt
    // instead of waiting there forever.
    if (!s) return 1.f;
    if (!s->enabled) return 1.f;
    return s->normalizedTime();
}

void Gun::StartClip(const std::string& clip, float fade) {
    if (Animation* a = anim()) {
        // Recording the name lets the Reloading state notice that another clip has been set and
        // start its own again.
        a->clip = clip;
        a->CrossFade(clip, fade);
    }
}

// Makes at most one state change per call. With the default times, a bolt rifle fired at 10.0 s
// leaves Cooldown at 10.8 s, starts the bolt on the next call, ejects past 35 percent of the clip
// and is loaded past 90 percent.
void Gun::FiringCycle() {
    PlayerView* view = FPSmotor();
    switch (gunState) {
        case Ready:
            if (AmmoIn > 0) break;
            if (Clip <= 0) {
                gunState = ReloadRequested;
                break;
            }
            StartClip(BoltPose, 0.5f);
            gunState = Bolt;
            if (Zooming && view) {
                view->localCameraRotationOffset = Vector3(0, 0, 20);
                view->stunY = 0.2f;
            }
            PlayOnce(SoundBoltStart);
            // The round leaves the magazine now but reaches the chamber only when the bolt ends;
            // RoundsLoaded counts it in between.
            --Clip;
            break;
        case Cooldown:
            if (Time::time >= cooldowntime + CooldownTime) gunState = Ready;
            break;
        case Bolt: {
            float t = ClipProgress(BoltPose);
            // One casing per shot. After a last round that went directly to the reload, the casing
            // comes out here, in the first bolt stroke after reloading.
            if (t > BoltTime && Shell && ShellSpawn && !boltout) {
                ThrowShell();
                if (Zooming && view) {
                    view->localCameraRotationOffset = Vector3(0, 0, -5);
                    view->stunY = 0.1f;
                }
            }
            if (t > 0.9f) {
                AmmoIn = 1;
                gunState = Ready;
                if (Animation* a = anim()) a->CrossFade(IdlePose, 0.3f);
                PlayOnce(SoundBoltEnd);
            }
            break;
        }
        case ReloadRequested:
            // Nothing in reserve, or no clip to time the reload by, cancels the request.
            if (!HasClip(ReloadPose) || (AmmoPack <= 0 && !InfinityAmmo)) {
                gunState = Ready;
                break;
            }
            StartClip(ReloadPose, 0.5f);
            Zooming = false;
            gunState = Reloading;
            PlayOnce(SoundReloadStart);
            break;
        case Reloading: {
            Animation* a = anim();
            if (!HasClip(ReloadPose)) {
                gunState = Ready;
                break;
            }
            if (a->clip != ReloadPose) StartClip(ReloadPose, 0.5f);
            if (ClipProgress(ReloadPose) > 0.8f) {
                gunState = Ready;
                // Clip is overwritten, not added to, because every way into a reload leaves it at
                // zero. With ClipSize 30, a pack of 90 becomes 60 and fills 30, while a pack of 20
                // gives 20 and becomes 0. The chamber is then filled by the bolt from Ready.
                if (InfinityAmmo) {
                    Clip = ClipSize;
                } else if (AmmoPack < ClipSize) {
                    Clip = AmmoPack;
                    AmmoPack = 0;
                } else {
                    AmmoPack -= ClipSize;
                    Clip = ClipSize;
                }
                if (Clip >= 1) {
                    a->CrossFade(IdlePose, 0.3f);
                    PlayOnce(SoundReloadEnd);
                }
            }
            break;
        }
        default: gunState = Ready; break;
    }
}

// Without a TimeManager the scale is applied directly and duration has no effect.
void Gun::SlowMotion(float timeValue, float duration) {
    if (time) time->DoSlowotion(timeValue, duration);
    else TimeManager::ApplyScale(timeValue);
}

void Gun::Update() {
    // Only a shot of ours gives back normal speed: a pause or the level's freeze is not ours to undo.
    if (!bullet && shotInFlight_) {
        if (WorldSpeed::Asked() != 1.f) SlowMotion(1.f, 1.f);
        shotInFlight_ = false;
    }
    if (!Zooming && mainSlider) mainSlider->SetValue(0.f);
    PlayerView* view = FPSmotor();
    // The rifle's visibility is changed only while the normal camera is on, so a follow shot is
    // not disturbed.
    if (HideGunWhileZooming && view && NormalCamera && NormalCamera->enabled()) view->HideGun(!Zooming);
    if (!Active) return;

    FiringCycle();

    if (view) {
        // The player's scope sensitivity scales the zoomed look (1: the same pixels per count as unzoomed).
        view->sensitivityXMult = view->sensitivityYMult =
            Zooming ? MouseSensitiveZoom * PlayerSettings::scopeFactor : MouseSensitive;
        view->Noise = Zooming;
    }
    if (NormalCamera) {
        bool ease = true;
        float target = fovTemp;
        if (Zooming) {
            // Zooming with no zoom steps leaves the field of view where it is.
            if (ZoomFOVLists.empty()) {
                ease = false;
            } else {
                target = ZoomFOVLists[static_cast<size_t>(std::clamp(IndexZoom, 0, int(ZoomFOVLists.size()) - 1))];
                // Look speed shrinks with the field of view: at MouseSensitive 1, a 20 degree zoom
                // gives 0.32. The value is used by the view settings above on the next Update.
                MouseSensitiveZoom = MouseSensitive * 0.16f / 10.f * target;
            }
        }
        // Each Update closes a tenth of the gap, so going from 60 to 20 passes through 56 and then
        // 52.4.
        if (ease) NormalCamera->fieldOfView += (target - NormalCamera->fieldOfView) / 10.f;
    }
    // Sound deepens with slow motion, but the floor of 0.5 keeps it audible when time is almost
    // stopped.
    if (audiosource) audiosource->pitch = std::max(Time::timeScale, 0.5f);
}

void Gun::FixedUpdate() {
    PlayerView* view = FPSmotor();
    if (!view || !Active) return;
    // Half the motor speed picks the sway: moving at 6 units a second gives 3, the strongest band.
    float speed = Mathf::Clamp(Magnitude(view->MotorVelocity()) * 0.5f, 0.f, 10.f);
    float b, a;
    if (speed > 2.f) {
        b = 0.2f;
        a = 1.4f;
    } else if (speed < 1.f) {
        b = 0.05f;
        // A zero rate freezes both waves, so a player standing still gets a steady rifle with only
        // a tiny constant lift.
        a = 0.f;
    } else {
        b = 0.1f;
        a = 1.f;
    }
    float t = static_cast<float>(Time::time);
    // The vertical wave runs at twice the sideways rate, tracing a figure of eight. In the
    // strongest band it reaches 0.04 sideways and 0.06 up and down.
    Vector3 target = positionTemp + Vector3(b * 0.2f * std::sin(5.f * a * t), b * 0.3f * std::cos(10.f * a * t), 0.f);
    Transform* tr = transform();
    // Easing towards the target, not jumping, also raises the rifle after Awake or SetActive has
    // lowered it.
    tr->SetLocalPosition(Lerp(tr->localPosition(), target, 4.f * Time::fixedDeltaTime));
    Vector3 rest = EulerAngles(rotationTemp);
    // The rifle leans with the last turn of the view and rolls 7 degrees per unit of sideways
    // input, relative to its rest rotation.
    Quaternion targetRot = Euler(rest.x + view->rotationDif.x, rest.y + view->rotationDif.y, rest.z + 7.f * view->direction.x);
    tr->SetLocalRotation(Slerp(tr->localRotation(), targetRot, 3.f * Time::fixedDeltaTime));
}

// ---- the follow shot ----

void Gun::StartFollowShot() {
    if (followCam) {
        if (followInitialPosition) followCam->transform()->SetRotation(followInitialPosition->transform()->rotation());
        followCam->SetEnabled(true);
    }
    if (fireGlow) fireGlow->SetActive(true);
    // Turning this camera off is also the sign that a ride is on: Shoot tests it, and LateUpdate
    // turns it back on.
    if (NormalCamera) NormalCamera->SetEnabled(false);
    if (gunCam) gunCam->SetEnabled(false);
    if (firstGun) firstGun->SetActive(true);
    for (auto& p : gunHideParts)
        if (p) p->SetActive(false);
    if (GameObject* animal = GameObject::Find("AnimalCamera"))
        if (auto* c = animal->GetComponent<Camera>()) c->SetEnabled(false);
    SlowMotion(0.01f, 300.f);
    // The move takes 0.045, just under the 0.0455 wait that opens FollowSequence, so it is due to
    // finish before the camera is attached to the bullet.
    if (followCam && followCamEndPosition)
        Tween::MoveTo(*followCam->transform(), followCamEndPosition->transform()->position(), 0.045f);
    ShowOverlay(crossHairOwnUse.get(), false);
    if (simpleAim) simpleAim->SetEnabled(false);
    StartCoroutine(FollowSequence());
}

namespace {
void EnableAnimator(Transform* t) {
    if (!t) return;
    if (auto* a = t->gameObject()->GetComponent<Animation>()) a->SetEnabled(true);
    if (auto* a = t->gameObject()->GetComponent<Animator>()) a->SetEnabled(true);
}
// Returns null for a missing bullet or too few children, which EnableAnimator and the loop in
// FollowSequence accept.
Transform* Child(GameObject* b, size_t i) {
    return b && b->transform()->childCount() > i ? b->transform()->GetChild(i) : nullptr;
}
}  // namespace

// Each step acts on the current bullet; once it is gone the steps skip their bullet actions (and
// their slow motion, which would otherwise outlive the shot) and still run to the end.
Coroutine Gun::FollowSequence() {
    co_await WaitForSeconds(0.0455);
    if (GameObject* b = bullet.get(); b && followCam) {
        Tween::LookAt(*followCam->transform(), b->transform()->position(), 0.01f);
        // Keeping the world position avoids a jump in the picture; from here the camera moves with
        // the bullet.
        followCam->transform()->SetParent(b->transform(), true);
    }
    co_await WaitForSeconds(0.0001);
    if (GameObject* b = bullet.get()) {
        // Flight starts only after the camera is attached, otherwise the bullet would leave it
        // behind.
        if (auto* flight = b->GetComponent<AS_Bullet>()) flight->SetEnabled(true);
        if (bulletDetector* d = bulletDetector::instance.get()) d->slowMotionNow(0.004f, 400.f);
    }
    co_await WaitForSeconds(0.002);
    // The reference is read again after every wait, since the bullet may have been removed in the
    // meantime.
    EnableAnimator(Child(bullet.get(), 0));
    co_await WaitForSeconds(0.008);
    EnableAnimator(Child(bullet.get(), 1));
    co_await WaitForSeconds(0.008);
    if (GameObject* b = bullet.get()) {
        for (size_t i = 0; i < 2; ++i)
            if (Transform* c = Child(b, i)) c->gameObject()->SetActive(false);
        if (followCam)
            if (auto* sf = followCam->GetComponent<SmoothFollow>()) sf->SetEnabled(true);
        if (Transform* trail = b->transform()->Find("Trail")) trail->gameObject()->SetActive(true);
        // Time speeds up from 0.004 to 0.3 for the flight itself, once the two animated children
        // are hidden.
        if (bulletDetector* d = bulletDetector::instance.get()) d->slowMotionNow(0.3f, 400.f);
    }
    co_await WaitForSeconds(0.004);
    // Runs even if the bullet has gone, so the glow goes out and the parts hidden by
    // StartFollowShot come back.
    if (fireGlow) fireGlow->SetActive(false);
    if (firstGun) firstGun->SetActive(false);
    for (auto& p : gunHideParts)
        if (p) p->SetActive(true);
}

void Gun::LateUpdate() {
    if (bullet && camDetachChk) {
        // The camera is a child of the bullet and would be destroyed with it if it were still
        // attached at removal.
        if (followCam) followCam->transform()->SetParent(nullptr, true);
        camDetachChk = false;
        riderReleased_ = true;
    }
    // A released camera keeps watching the blocked bullet until it is gone.
    if (!bullet || (!follow::followChk && !riderReleased_)) {
        // While the action camera films (the kill cam) the view is its own until it hands back.
        if (const AS_ActionCamera* ac = AS_ActionCamera::instance.get(); ac && ac->filming()) return;
        // Acts only when the normal camera is off, so outside a ride this branch changes nothing
        // on that side.
        if (NormalCamera && !NormalCamera->enabled()) {
            NormalCamera->SetEnabled(true);
            if (gunCam) gunCam->SetEnabled(true);
        }
        if (followCam && followCam->enabled()) followCam->SetEnabled(false);
        return;
    }
    if (tempChk && followCam) {
        if (Transform* p = bullet->transform()->Find("point2")) {
            // Requested again on each LateUpdate while tempChk is set, so the camera keeps heading
            // for the point as the bullet moves.
            Tween::MoveTo(*followCam->transform(), p->position(), 0.1f);
            spdlog::info("Pointtttttttt");
        }
    }
}

void Gun::CamReset() {
    Bullet_hitted = false;
    // Normal speed with the normal physics step; a slowed step would run hundreds of steps a frame.
    TimeManager::ApplyScale(1.f);
    riderReleased_ = false;
    if (followCam) {
        Transform* cam = followCam->transform();
        if (NormalCamera) cam->SetParent(NormalCamera->transform(), false);
        if (auto* sf = followCam->GetComponent<SmoothFollow>()) sf->SetEnabled(false);
        // A move still running from the ride would otherwise overwrite the resting pose set next.
        Tween::CancelAll(*cam);
        cam->SetLocalPosition(Vector3(-0.545f, 0.06999969f, -0.982f));
        cam->SetLocalRotation(Euler(0.f, 27.055f, 0.f));
    }
    if (simpleAim) simpleAim->SetEnabled(true);
    if (Zooming) {
        ShowOverlay(crossHairOwnUse.get(), true);
        // Back in the scope as it was fired from: the right button's scope keeps its ring for the
        // next round, the slider's scope hides it.
        if (simpleAim) simpleAim->SetEnabled(aimShownAtShot_);
    }
}

// Detaches the camera before the bullet goes, then resets it. Clearing followChk after CamReset
// has cleared riderReleased_ lets the next LateUpdate switch the normal camera back on, unless the
// action camera is filming.
void Gun::BulletRemoved() {
    if (followCam) followCam->transform()->SetParent(nullptr, true);
    CamReset();
    follow::followChk = false;
    tempChk = false;
}

}  // namespace game
