#include "WildlifeShots.h"
#include "Fail.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Aim.h"
#include "animals/PlayerHealth.h"
#include "animals/PrisonDogcontroller.h"
#include "level/brenk_Game_Controller.h"
#include "level/brenk_LevelsContoller.h"
#include "platform/ai/AnimalAI.h"
#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Terrain.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuContext.h"
#include "platform/render/Renderer.h"
#include "shotkit/Shots.h"
#include "state/GlobalScripts.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"

namespace fs = std::filesystem;
using namespace platform;
using gameshots::TurnTo;

namespace {

constexpr const char* kOk = "GamePlayUI/ObjectivePanel/Window/OkButton";

float GroundAt(Vector3 p) { return Terrain::activeTerrain ? Terrain::activeTerrain->SampleHeight(p) : p.y; }

SessionOptions Options(int level, const fs::path& dataDir) {
    game::GlobalScripts::CurrLevelIndex = level;
    SessionOptions o;
    o.scene = "brenk_GamePlay";
    o.dataDir = dataDir;
    return o;
}

// The mission as after its objective's OK (which begins its objectives), the hunter moved to
// `stand` as if walked there.
bool Begin(shotkit::Shots& shots) {
    shots.Frames(200);  // the objective types itself out
    if (!shots.Click(shotkit::Shots::ObjectAt(kOk))) return false;
    shots.Frames(30);
    return true;
}

void StandAt(Vector3 stand) {
    if (GameObject* player = GameObject::FindWithTag("Player")) {
        stand.y = GroundAt(stand) + 0.1f;
        player->transform()->SetPosition(stand);
    }
}

Vector3 Centre(const std::vector<AnimalAI*>& herd) {
    Vector3 c(0.f);
    for (AnimalAI* a : herd) c += a->transform()->position();
    return c / static_cast<float>(herd.size());
}

// Where the mission's checkpoint ring stands: the hunter walks through it on the way in.
std::optional<Vector3> Checkpoint(int level) {
    GameObject* ring = shotkit::Shots::ObjectAt("Missions/Mission" + std::to_string(level) + "/Dressing/CheckpointCircle");
    if (!ring) return std::nullopt;
    return ring->transform()->position();
}

// Mission 20's grazing herd (a deer, two elephants, two zebras: its first hunt) through the rifle's scope from the
// checkpoint, a moment after a shot that struck the ground short of them: every one of them runs.
int HerdPicture(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir) {
    AppSession session(Options(20, dataDir));
    if (!session.sceneLoaded()) return fail("the scene brenk_GamePlay did not load");
    shotkit::Shots shots("gameshots", session.engine(), context, renderer, out);
    if (!Begin(shots)) return fail("no objective OK button");
    std::vector<AnimalAI*> herd;
    for (AnimalAI* a : AnimalAI::Live())
        if (a->kind == "zebra" || a->kind == "elephant" || a->kind == "deer") herd.push_back(a);
    auto* fps = game::FPSController::instance.get();
    auto* holder = FindObjectOfType<game::GunHanddle>();
    const std::optional<Vector3> ring = Checkpoint(20);
    if (herd.size() < 5 || !fps || !holder || !holder->CurrentGun || !ring) return fail("mission 20 has no herd, checkpoint or rifle");
    Camera& eye = *fps->FPSCamera;
    StandAt(*ring);
    fps->Holdbreath(0.f);
    shots.Frames(10);
    const Vector3 at = Centre(herd);
    TurnTo(*fps, eye, at + Vector3(0, 1.f, 0));
    holder->ZoomToggle();  // the scope's widest view holds the whole herd
    shots.Frames(40);
    // The shot strikes the ground a few metres short of the herd.
    Vector3 shortOf = at + Normalized(eye.transform()->position() - at) * 6.f;
    shortOf.y = GroundAt(shortOf);
    TurnTo(*fps, eye, shortOf);
    shots.Frames(2);
    holder->Shoot();
    auto running = [&] {
        return std::all_of(herd.begin(), herd.end(), [](AnimalAI* a) { return a->state() == AnimalState::Flee; });
    };
    for (int i = 0; i < 20; ++i) {
        TurnTo(*fps, eye, Centre(herd) + Vector3(0, 1.f, 0));
        shots.Frames(3);
    }
    if (!running()) return fail("the herd did not run from the shot");
    spdlog::info("gameshots: the herd is {:.0f} m from the hunter", Distance(eye.transform()->position(), Centre(herd)));
    return shots.Write("herd_flight.png") ? 0 : 1;
}

// Mission 17's dog charging the hunter who came through the checkpoint within its reach, through
// the rifle's scope at 7 m.
int DogPicture(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir) {
    AppSession session(Options(17, dataDir));
    if (!session.sceneLoaded()) return fail("the scene brenk_GamePlay did not load");
    shotkit::Shots shots("gameshots", session.engine(), context, renderer, out);
    if (!Begin(shots)) return fail("no objective OK button");
    auto* fps = game::FPSController::instance.get();
    const std::optional<Vector3> ring = Checkpoint(17);
    if (!fps || !ring) return fail("mission 17 has no checkpoint");
    // Through the ring: the hunt that the dog guards begins behind the cover's fade.
    StandAt(*ring);
    shots.Frames(150);
    auto* dog = FindObjectOfType<game::PrisonDogcontroller>();
    if (!dog) return fail("mission 17 has no dog");
    Camera& eye = *fps->FPSCamera;
    auto* holder = FindObjectOfType<game::GunHanddle>();
    if (!holder || !holder->CurrentGun) return fail("mission 17 has no rifle");
    auto closer = [&](float metres) {
        return shots.FramesUntil(
            [&] {
                TurnTo(*fps, eye, dog->transform()->position() + Vector3(0, 0.45f, 0));
                return dog->distance() < metres;
            },
            1200);
    };
    // The hunter raises the scope on the dog as it comes, and holds it there.
    if (!closer(12.f)) return fail("the dog did not come at the hunter");
    fps->Holdbreath(0.f);
    holder->ZoomToggle();
    if (!closer(7.f)) return fail("the dog did not come at the hunter");
    spdlog::info("gameshots: the dog is {:.1f} m from the hunter", dog->distance());
    return shots.Write("dog_closing.png") ? 0 : 1;
}

// The crossings to the island, from the end of the footpath on the shore: mission 23's planks a
// moment after the shore's trigger lowered them, and mission 20's bridge before it falls.
int CrossingPicture(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir, int level,
                    const std::string& crossing, const char* file) {
    AppSession session(Options(level, dataDir));
    if (!session.sceneLoaded()) return fail("the scene brenk_GamePlay did not load");
    shotkit::Shots shots("gameshots", session.engine(), context, renderer, out);
    if (!Begin(shots)) return fail("no objective OK button");
    GameObject* what = shotkit::Shots::ObjectAt("Missions/Mission" + std::to_string(level) + "/Dressing/" + crossing);
    auto* fps = game::FPSController::instance.get();
    if (!what || !fps) return fail("mission " + std::to_string(level) + " has no " + crossing);
    Camera& eye = *fps->FPSCamera;
    const Vector3 island = what->transform()->position();
    Vector3 toShore = what->transform()->forward();
    if (crossing == "FallingBridge") toShore = -toShore;
    toShore.y = 0.f;
    StandAt(island + Normalized(toShore) * 17.f + Vector3(1.5f, 0, 2.5f));
    shots.Frames(240);  // the planks take three seconds to come down
    TurnTo(*fps, eye, island + Vector3(0, 1.f, 0));
    shots.Frames(5);
    return shots.Write(file) ? 0 : 1;
}

// The HUD of a forest level as the hunt begins (rounds, coins, health), then a lion of the level
// charging the hunter until it kills him: the death panel that names it.
int DeathPictures(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir) {
    for (int level = 0; level <= 14; ++level) {
        game::brenk_Game_Controller::Forest = true;
        AppSession session(Options(level, dataDir));
        if (!session.sceneLoaded()) return fail("the scene brenk_GamePlay did not load");
        shotkit::Shots shots("gameshots", session.engine(), context, renderer, out);
        if (!Begin(shots)) return fail("no objective OK button");
        AnimalAI* lion = nullptr;
        for (const auto& a : game::brenk_LevelsContoller::instance->Animals)
            if (auto* ai = a ? a->GetComponent<AnimalAI>() : nullptr; ai && ai->kind == "lion") lion = ai;
        if (!lion) continue;
        if (!shots.Write("hud.png")) return 1;
        GameObject* player = GameObject::FindWithTag("Player");
        auto* health = player ? player->GetComponent<game::PlayerHealth>() : nullptr;
        if (!health) return fail("the hunter has no health");
        for (const auto& a : game::brenk_LevelsContoller::instance->Animals)
            if (a && a.get() != lion->gameObject())
                if (auto* other = a->GetComponent<AnimalAI>()) other->SetEnabled(false);
        Vector3 near = player->transform()->position() + player->transform()->forward() * 8.f;
        near.y = GroundAt(near);
        if (auto* agent = lion->GetComponent<NavMeshAgent>()) agent->Warp(near);
        lion->StartHunt(*player);
        if (!shots.FramesUntil([&] { return health->currentHealth < 60.f; }, 1800)) return fail("the lion did not bite");
        if (!shots.Write("bitten.png")) return 1;
        if (!shots.FramesUntil([&] { return health->dead(); }, 1800)) return fail("the lion did not kill");
        shots.Frames(10);
        return shots.Write("death.png") ? 0 : 1;
    }
    return fail("no forest level places a lion");
}

}  // namespace

int WriteWildlifePictures(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir) {
    if (int r = HerdPicture(context, renderer, out, dataDir)) return r;
    if (int r = DogPicture(context, renderer, out, dataDir)) return r;
    if (int r = DeathPictures(context, renderer, out, dataDir)) return r;
    if (int r = CrossingPicture(context, renderer, out, dataDir, 23, "DownPlank", "island_planks.png")) return r;
    return CrossingPicture(context, renderer, out, dataDir, 20, "FallingBridge", "island_bridge.png");
}
