// Writes offscreen pictures of a hunt as the player sees it, for anyone checking how the shot
// looks: gameshots OUTDIR [CONTENT_ROOT...]
//   scope.png    the gameplay scene at level 0, the scope raised on the nearest animal's head
//   breath.png   the same with the breath held, its bar falling
//   follow.png   the follow camera riding the bullet of that shot, the animal ahead
//   killcam.png  the kill cam on the struck animal once the follow shot has ended
//   corpse.png   back at the scope: the animal's corpse, "HEAD SHOT" and "$100"
//   thermal.png  the thermal view, switched on through the level controller
//   snow/        the same four in the snow dressing
//   killcam_styles/killcam_style<n>.png  the shot filmed by each other kill-cam style of the settings
//   and the level pictures of LevelShots.h, the rifle pictures there, the HUD radar
//   and lake mirror pictures of ExtrasShots.h
//   and the herd, dog, island crossing, HUD, bite and death pictures of WildlifeShots.h
//   and the wanderer on its route and the minimap of WandererShots.h
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "state/Keys.h"
#include "weapon/AS_ActionCamera.h"
#include "platform/device/KeyValueStore.h"
#include "platform/ai/AnimalAI.h"
#include "platform/nav/NavMeshAgent.h"
#include "ExtrasShots.h"
#include "WandererShots.h"
#include "WildlifeShots.h"
#include "Aim.h"
#include "LevelShots.h"
#include "ObjectiveShots.h"
#include "damage/DamageManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/brenk_Game_Controller.h"
#include "level/brenk_LevelsContoller.h"
#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterMotorComponent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "shotkit/ShotRun.h"
#include "shotkit/Shots.h"
#include "state/GlobalScripts.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputController.h"
#include "weapon/FPSInputControllerMobile.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/SmoothFollow.h"
#include "weapon/WeaponTypes.h"
#include "weapon/follow.h"

namespace fs = std::filesystem;
using namespace platform;
using gameshots::TurnTo;
using gameshots::Wrap180;
using gameshots::ZoomStepFor;

namespace {

using shotkit::Shots;

struct Target {
    GameObject* animal = nullptr;
    GameObject* head = nullptr;
    float distance = 0.f;
    Vector3 aim{0.f};  // a point of the head the aim ray reaches (its centre may hide behind the body)
};

Vector3 ZoneCentre(GameObject& zone) {
    if (auto* c = zone.GetComponent<Collider>()) return zone.transform()->TransformPoint(c->LocalCenter());
    return zone.transform()->position();
}

GameObject* HeadOf(GameObject& animal) {
    for (game::AS_BulletHiter* z : animal.GetComponentsInChildren<game::AS_BulletHiter>())
        if (z->gameObject()->tag() == "Head") return z->gameObject();
    return nullptr;
}

// A point of the head zone that the aim ray from `eye` reaches (its centre may hide behind the body).
std::optional<Vector3> VisiblePoint(Vector3 eye, GameObject& head) {
    const float r = 0.6f * head.GetComponent<SphereCollider>()->radius * head.transform()->lossyScale().x;
    const Vector3 c = ZoneCentre(head);
    for (Vector3 offset : {Vector3(0.f), Vec::up * (0.3f * r), Vec::up * (0.5f * r), Vec::up * r, Vec::right * r, Vec::left * r}) {
        RayHit hit;
        if (Physics::Raycast(eye, Normalized(c + offset - eye), hit, 2000.f, game::kShotLayerMask) && hit.gameObject == &head)
            return c + offset;
    }
    return std::nullopt;
}

// The nearest placed animal whose head the aim ray reaches unblocked.
std::optional<Target> NearestHead(Vector3 eye) {
    auto* level = game::brenk_LevelsContoller::instance.get();
    if (!level) return std::nullopt;
    std::vector<Target> all;
    for (const auto& a : level->Animals)
        if (GameObject* animal = a.get())
            if (GameObject* head = HeadOf(*animal))
                all.push_back({animal, head, Distance(eye, ZoneCentre(*head))});
    std::sort(all.begin(), all.end(), [](const Target& a, const Target& b) { return a.distance < b.distance; });
    for (Target t : all) {
        const float r = 0.6f * t.head->GetComponent<SphereCollider>()->radius * t.head->transform()->lossyScale().x;
        const Vector3 c = ZoneCentre(*t.head);
        for (Vector3 offset : {Vector3(0.f), Vec::up * r, Vec::up * (0.5f * r), Vec::right * r, Vec::left * r}) {
            RayHit hit;
            if (Physics::Raycast(eye, Normalized(c + offset - eye), hit, 2000.f, game::kShotLayerMask) &&
                hit.gameObject == t.head) {
                t.aim = c + offset;
                // The animals roam; this one stands still for the pictures of the shot.
                if (auto* ai = t.animal->GetComponent<platform::AnimalAI>()) ai->SetEnabled(false);
                if (auto* agent = t.animal->GetComponent<platform::NavMeshAgent>()) agent->SetEnabled(false);
                return t;
            }
        }
        spdlog::info("gameshots: {} at {:.0f} m is hidden from the player", t.animal->name(), t.distance);
    }
    return std::nullopt;
}

// Turns the view (yaw and pitch of the first-person controller, targets included so the
// smoothing does not lag) until the camera looks at `point`.
void AimAt(Shots& shots, game::FPSController& fps, Camera& eye, Vector3 point) {
    for (int pass = 0; pass < 6; ++pass) {
        const Vector3 want = Normalized(point - eye.transform()->position());
        const Vector3 have = eye.transform()->forward();
        const float dYaw = Wrap180(Mathf::Rad2Deg * (std::atan2(want.x, want.z) - std::atan2(have.x, have.z)));
        const float dPitch = Mathf::Rad2Deg * (std::asin(std::clamp(want.y, -1.f, 1.f)) - std::asin(std::clamp(have.y, -1.f, 1.f)));
        fps.rotationX += dYaw;
        fps.rotationXtemp = fps.rotationX;
        fps.rotationY += dPitch;
        fps.rotationYtemp = fps.rotationY;
        shots.Frames(3);
    }
}

int Fail(const std::string& why) {
    spdlog::error("gameshots: {}", why);
    return 1;
}

// What the pictures share: the player's view and rifle, and the animal they aim at.
struct Hunt {
    game::FPSController* fps = nullptr;
    game::GunHanddle* holder = nullptr;
    game::Gun* gun = nullptr;
    Camera* eye = nullptr;
    Target target;
    Vector3 muzzle{0.f};
};

// The scope raised on the nearest animal's head, the indicator green.
int ScopePicture(Shots& shots, Hunt& h, const fs::path& out) {
    AimAt(shots, *h.fps, *h.eye, h.target.aim);
    const int step = ZoomStepFor(*h.gun, h.target.distance);
    for (int i = 0; i <= step; ++i) h.holder->ZoomToggle();
    shots.Frames(50);
    AimAt(shots, *h.fps, *h.eye, h.target.aim);
    shots.Frames(10);
    if (!h.gun->simpleAim || h.gun->simpleAim->color != Color::green()) return Fail("the aim indicator is not green on the head");
    if (!shots.Write(out / "scope.png")) return 1;
    // Left Shift holds the breath: the breath bar under the scope, a quarter spent.
    InputSystem::SetKey(KeyCode::LeftShift, true);
    shots.Frames(120);
    const bool written = shots.Write(out / "breath.png");
    InputSystem::SetKey(KeyCode::LeftShift, false);
    shots.Frames(10);
    AimAt(shots, *h.fps, *h.eye, h.target.aim);
    return written ? 0 : 1;
}

// Aims at the (walking) animal's head, leading it by half the way it goes before the bullet arrives.
void AimAhead(Shots& shots, Hunt& h) {
    for (int pass = 0; pass < 3 || (pass < 30 && h.gun->simpleAim && h.gun->simpleAim->color != Color::green()); ++pass) {
        const Vector3 before = ZoneCentre(*h.target.head);
        const double at = Time::time;
        shots.Frames(1);
        const Vector3 now = ZoneCentre(*h.target.head);
        const Vector3 velocity = Time::time > at ? (now - before) / static_cast<float>(Time::time - at) : Vector3(0.f);
        const Vector3 eye = h.eye->transform()->position();
        const float lead = 0.5f * (0.05f + Distance(eye, now) / 790.f);
        h.target.aim = VisiblePoint(eye, *h.target.head).value_or(now) + velocity * lead;
        TurnTo(*h.fps, *h.eye, h.target.aim);
        shots.Frames(1);
    }
}

// The follow camera behind the bullet, the animal ahead of it in the picture.
int FollowPicture(Shots& shots, Hunt& h, const fs::path& out) {
    AimAhead(shots, h);
    h.muzzle = h.eye->transform()->position();
    h.holder->Shoot();
    game::Gun& gun = *h.gun;
    if (!gun.bullet || !game::follow::followChk) return Fail("the shot did not become a follow shot");
    auto* smooth = gun.followCam ? gun.followCam->GetComponent<game::SmoothFollow>() : nullptr;
    auto inFrame = [](Vector3 v) { return v.z > 0.f && std::abs(v.x - 0.5f) < 0.4f && std::abs(v.y - 0.5f) < 0.4f; };
    const bool riding = shots.FramesUntil(
        [&] {
            GameObject* b = gun.bullet.get();
            if (!b || !smooth || !smooth->enabled() || !gun.followCam->enabled()) return !b;
            if (Distance(b->transform()->position(), h.muzzle) < 0.5f * h.target.distance) return false;
            const Vector3 bullet = gun.followCam->WorldToViewportPoint(b->transform()->position());
            const Vector3 animal = gun.followCam->WorldToViewportPoint(h.target.aim);
            return inFrame(bullet) && inFrame(animal) && animal.z > bullet.z;
        },
        6000);
    if (!riding || !gun.bullet) return Fail("the follow camera never showed the bullet with the animal ahead");
    return shots.Write(out / "follow.png") ? 0 : 1;
}

// The kill cam films the struck animal once the follow shot is over (ExtrasShots.h).
int KillCamPicture(Shots& shots, Hunt&, const fs::path& out) {
    return WriteKillCamPicture([&](int n) { shots.Frames(n); }, [&](const fs::path& f) { return shots.Write(f); }, out);
}

// Back at the scope after the kill: the corpse where the animal stood, the rating on screen.
int CorpsePicture(Shots& shots, Hunt& h, const fs::path& out) {
    game::Gun& gun = *h.gun;
    if (!shots.FramesUntil([&] { return !gun.bullet && h.eye->enabled(); }, 20000)) return Fail("the follow shot did not end");
    auto* hud = game::brenk_GamePlay_UI_Handler::instance.get();
    if (!hud || !hud->hitText || !hud->hitText->activeSelf()) return Fail("no rating on screen after the shot");
    if (game::DamageManager::KilledAnimal != 1) return Fail("the shot did not kill");
    // The kill lowered the scope; raise it again onto the corpse while the rating shows.
    const int step = ZoomStepFor(gun, h.target.distance);
    for (int i = 0; i <= step; ++i) h.holder->ZoomToggle();
    shots.Frames(45);
    if (!hud->hitText->activeSelf()) return Fail("the rating went before the corpse picture");
    return shots.Write(out / "corpse.png") ? 0 : 1;
}

int ThermalPicture(Shots& shots, const fs::path& out) {
    shots.Frames(200);
    auto* level = game::brenk_LevelsContoller::instance.get();
    if (!level) return Fail("the scene has no level controller");
    level->Infra_Active(nullptr);
    shots.Frames(20);
    if (!level->thermalOn()) return Fail("the thermal view did not switch on");
    return shots.Write(out / "thermal.png") ? 0 : 1;
}

// The shot of the stored kill-cam style `style`: the scope raised, the shot fired, and the moment
// its action camera films (or, for a style that never takes the view, the flight's end).
int StylePicture(Shots& shots, Hunt& h, const fs::path& out, int style) {
    if (int code = ScopePicture(shots, h, out)) return code;
    h.holder->Shoot();
    auto filming = [] {
        const game::AS_ActionCamera* c = game::AS_ActionCamera::instance.get();
        return c && c->filming();
    };
    shots.FramesUntil([&] { return filming() || (!h.gun->bullet && h.eye->enabled()); }, 20000);
    if (!filming()) spdlog::warn("gameshots: kill-cam style {} did not take the view", style);
    shots.Frames(12);
    return shots.Write(out / ("killcam_style" + std::to_string(style) + ".png")) ? 0 : 1;
}

// The pictures, in one run of the gameplay scene; with a kill-cam style, only that style's shot.
int Run(Shots& shots, const fs::path& out, int style = -1) {
    // As at a level start: the objective is typed and the player confirms it.
    shots.Frames(60);
    auto* hud = game::brenk_GamePlay_UI_Handler::instance.get();
    if (!hud) return Fail("the scene has no gameplay HUD");
    hud->OnObjectiveOk();
    // The animals graze where they stand, so one aim holds from the scope to the corpse.
    for (const auto& a : game::brenk_LevelsContoller::instance->Animals)
        if (GameObject* animal = a.get())
            for (auto* b : animal->GetComponents<Behaviour>())
                if (const std::string& type = b->typeInfo()->name;
                    type == "AnimalAI" || type == "NavMeshAgent" || type == "CheckAIWorking")
                    b->SetEnabled(false);
    shots.Frames(30);
    if (!game::GlobalScripts::GameStarted) return Fail("the OK button did not start the level");

    Hunt h;
    h.fps = game::FPSController::instance.get();
    h.holder = FindObjectOfType<game::GunHanddle>();
    if (!h.fps || !h.fps->FPSCamera || !h.holder || !h.holder->CurrentGun) return Fail("the scene has no player rig with a rifle");
    h.gun = h.holder->CurrentGun.get();
    h.eye = h.fps->FPSCamera.get();
    // Nobody is at the keys: the input layers stay out, and the player holds the breath.
    if (auto* c = h.fps->GetComponent<game::FPSInputController>()) c->SetEnabled(false);
    if (auto* c = h.fps->GetComponent<game::FPSInputControllerMobile>()) c->SetEnabled(false);
    h.fps->Holdbreath(0.f);

    std::optional<Target> target = NearestHead(h.eye->transform()->position());
    if (!target) return Fail("no animal's head is in sight of the player");
    h.target = *target;
    spdlog::info("gameshots: aiming at the head of {} at {:.0f} m", h.target.animal->name(), h.target.distance);

    if (style >= 0) return StylePicture(shots, h, out, style);
    for (auto picture : {ScopePicture, FollowPicture, KillCamPicture, CorpsePicture})
        if (int code = picture(shots, h, out)) return code;
    return ThermalPicture(shots, out);
}

}  // namespace

// The styles of the settings' kill-cam row; style 0 is killcam.png.
constexpr int kKillCamStyles = 9;

int main(int argc, char** argv) {
    shotkit::ShotRun run("gameshots", argc, argv);
    if (run.exitCode() != 0) return run.exitCode();
    game::RegisterGameTypes();
    const fs::path& out = run.out();
    const fs::path& data = run.dataDir();

    int code = 0;
    // The hunt in each dressing: forest pictures in OUTDIR, snow ones in OUTDIR/snow.
    for (bool forest : {true, false}) {
        if (code != 0) break;
        code = 1;
        const fs::path dir = forest ? out : out / "snow";
        std::error_code ec;
        fs::create_directories(dir, ec);
        game::brenk_Game_Controller::Forest = forest;
        game::GlobalScripts::CurrLevelIndex = 0;
        game::DamageManager::KilledAnimal = 0;
        AppSession session(run.Session("brenk_GamePlay"));
        if (!session.sceneLoaded()) {
            spdlog::error("gameshots: the scene brenk_GamePlay did not load");
        } else {
            Shots shots = run.ShotsOf(session.engine());
            code = Run(shots, dir);
        }
    }
    // Every kill-cam style of the settings, each in a run of its own as a player would meet it.
    std::error_code madeStyles;
    fs::create_directories(out / "killcam_styles", madeStyles);
    for (int style = 1; code == 0 && style < kKillCamStyles; ++style) {
        code = 1;
        game::brenk_Game_Controller::Forest = true;
        game::GlobalScripts::CurrLevelIndex = 0;
        game::DamageManager::KilledAnimal = 0;
        auto options = run.Session("brenk_GamePlay");
        options.beforeLoad = [style] { platform::KeyValueStore::Current().SetInt(game::PrefKeys::KillCamStyle, style); };
        AppSession session(options);
        if (session.sceneLoaded()) {
            Shots shots = run.ShotsOf(session.engine());
            code = Run(shots, out / "killcam_styles", style);
        }
        platform::KeyValueStore::Current().SetInt(game::PrefKeys::KillCamStyle, 0);
    }
    if (code == 0) code = WriteLevelPictures(run.context(), run.renderer(), out, data);
    if (code == 0) code = WriteRiflePictures(run.context(), run.renderer(), out, data);
    if (code == 0) code = WriteObjectivePictures(run.context(), run.renderer(), out, data);
    if (code == 0) code = WriteWandererPictures(run.context(), run.renderer(), out, data);
    game::brenk_Game_Controller::Forest = true;  // the lake shows in the forest
    if (code == 0) code = WriteExtrasPictures(run.context(), run.renderer(), out, data);
    // The animals' pictures stand on their own: a fault in another picture does not hide them.
    if (const int wildlife = WriteWildlifePictures(run.context(), run.renderer(), out, data); code == 0) code = wildlife;
    std::printf("gameshots: %s in %s\n", code == 0 ? "the shot (forest, and in snow/), level, HUD and lake pictures" : "failed", out.c_str());
    return code;
}
