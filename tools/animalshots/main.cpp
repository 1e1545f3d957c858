// Pictures of every animal kind at fixed poses in the forest of the gameplay scene at level 0, so
// that a change to the animals can be seen side by side with the one before it:
//   <kind>_scope50.png    broadside at 50 m through the rifle's scope at its widest
//   <kind>_scope150.png   broadside at 150 m through the scope
//   <kind>_scope300.png   broadside at 300 m through the scope at its strongest zoom
//   <kind>_eye<d>.png     broadside without the scope either side of each level-of-detail switch
//   herd_grazing.png, herd_gallop.png, boar_charging.png, corpse.png
// animalshots OUTDIR [CONTENT_ROOT...]
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "animals/ChangeAi.h"
#include "contentgen/contracts.h"
#include "level/brenk_Game_Controller.h"
#include "gameshots/Aim.h"
#include "platform/ai/AnimalAI.h"
#include "platform/anim/Animation.h"
#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Terrain.h"
#include "platform/scene/SceneData.h"
#include "shotkit/ShotRun.h"
#include "shotkit/Shots.h"
#include "state/GlobalScripts.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"

namespace fs = std::filesystem;
namespace C = contentgen::contract;
using namespace platform;

namespace {

float GroundAt(Vector3 p) { return Terrain::activeTerrain ? Terrain::activeTerrain->SampleHeight(p) : p.y; }

// A kind placed by hand: its AI and agent held, its clip chosen here.
struct Placed {
    GameObject* go = nullptr;
    void Put(Vector3 at, float yawDeg) {
        at.y = GroundAt(at);
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(Quaternion(glm::radians(Vector3(0, yawDeg, 0))));
        if (auto* ai = go->GetComponent<AnimalAI>()) ai->SettleOnSlope();
    }
    void Clip(const std::string& clip, float atSeconds) {
        auto* a = go->GetComponent<Animation>();
        if (!a || !a->GetState(clip)) return;
        a->Play(clip);
        a->GetState(clip)->time = atSeconds;
    }
};

Placed Spawn(Engine& engine, const std::string& prefab) {
    std::string err;
    auto data = SceneData::Read(prefab, err);
    if (!data) {
        spdlog::error("animalshots: {}: {}", prefab, err);
        return {};
    }
    auto objects = data->Instantiate(engine);
    if (objects.empty()) return {};
    GameObject* go = objects[0];
    if (auto* ai = go->GetComponent<AnimalAI>()) ai->SetEnabled(false);
    if (auto* agent = go->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
    // A calm kind near the hunter would turn into its aggressive copy and leave this one behind.
    if (auto* change = go->GetComponent<game::ChangeAi>()) change->SetEnabled(false);
    return {go};
}

int Run(shotkit::ShotRun& run) {
    game::GlobalScripts::CurrLevelIndex = 0;
    game::brenk_Game_Controller::Forest = true;
    AppSession session(run.Session("brenk_GamePlay"));
    if (!session.sceneLoaded()) return spdlog::error("animalshots: the scene brenk_GamePlay did not load"), 1;
    shotkit::Shots shots = run.ShotsOf(session.engine());
    shots.Frames(200);
    if (!shots.Click(shotkit::Shots::ObjectAt("GamePlayUI/ObjectivePanel/Window/OkButton"))) return 1;
    shots.Frames(30);
    // The level's own animals leave the stage.
    for (AnimalAI* a : AnimalAI::Live()) a->gameObject()->SetActive(false);
    auto* fps = game::FPSController::instance.get();
    auto* holder = FindObjectOfType<game::GunHanddle>();
    if (!fps || !holder || !holder->CurrentGun) return spdlog::error("animalshots: no hunter or rifle"), 1;
    Camera& eye = *fps->FPSCamera;
    fps->Holdbreath(0.f);
    // A stand and bearing near the start from which the ground stays in sight out to 300 m.
    const Vector3 start = eye.transform()->position();
    const float eyeHeight = start.y - GroundAt(start);
    Vector3 stand = start, ahead(0, 0, 1);
    float best = -1e9f;
    for (int gx = -4; gx <= 4; ++gx)
        for (int gz = -4; gz <= 4; ++gz) {
            Vector3 at0 = start + Vector3(40.f * float(gx), 0, 40.f * float(gz));
            at0.y = GroundAt(at0) + eyeHeight;
            for (int turn = 0; turn < 24; ++turn) {
                const float a = glm::radians(15.f * float(turn));
                const Vector3 dir(std::sin(a), 0, std::cos(a));
                float clearance = 1e9f;
                for (float d : {0.f, 50.f, 150.f, 300.f}) {
                    Vector3 at = at0 + dir * d;
                    // On dry land: not in the lake.
                    if (glm::length(glm::vec2(at.x - C::kLakeCentreX, at.z - C::kLakeCentreZ)) < C::kLakeRadius + 20.f) clearance = -1e9f;
                    at.y = GroundAt(at) + 0.5f;
                    for (int k = 1; k < 40; ++k) {
                        const Vector3 p = glm::mix(at0, at, float(k) / 40.f);
                        clearance = std::min(clearance, p.y - GroundAt(p));
                    }
                }
                if (clearance <= best) continue;
                // Nothing standing in the way either (trees, rocks, huts).
                bool open = true;
                for (float d : {50.f, 150.f, 300.f}) {
                    Vector3 at = at0 + dir * d;
                    at.y = GroundAt(at) + 0.6f;
                    const Vector3 o = at0 + dir * 2.f;
                    open = open && !Physics::Raycast(o, Normalized(at - o), Distance(at, o) - 1.5f);
                }
                if (open) best = clearance, stand = at0, ahead = dir;
            }
        }
    if (GameObject* player = GameObject::FindWithTag("Player")) {
        Vector3 feet = stand;
        feet.y = GroundAt(stand) + 0.1f;
        player->transform()->SetPosition(feet);
    }
    shots.Frames(10);
    const Vector3 from = eye.transform()->position();
    const float yaw = glm::degrees(std::atan2(ahead.x, ahead.z)) + 90.f;  // broadside, facing right
    Engine& engine = session.engine();
    game::Gun& gun = *holder->CurrentGun;
    const int strongest = std::max(1, static_cast<int>(gun.ZoomFOVLists.size()) - 1);
    auto scope = [&](int step) {
        gun.Zooming = true;
        gun.IndexZoom = std::clamp(step, 1, strongest);
    };
    auto unscope = [&] {
        gun.IndexZoom = 0;
        gun.Zooming = false;
    };
    int failures = 0;
    for (auto kind : C::kAnimalKinds) {
        const std::string k(kind);
        Placed p = Spawn(engine, C::animalPrefab(kind));
        if (!p.go) {
            ++failures;
            continue;
        }
        for (float d : {50.f, 150.f, 300.f}) {
            const Vector3 at = from + ahead * d;
            p.Put(at, yaw);
            p.Clip(std::string(C::kClipIdle), 0.f);
            gameshots::TurnTo(*fps, eye, Vector3(at.x, GroundAt(at) + 0.8f, at.z));
            scope(d > 100.f ? strongest : gameshots::ZoomStepFor(gun, d, 8.f));
            shots.Frames(20);
            gameshots::TurnTo(*fps, eye, Vector3(at.x, GroundAt(at) + 0.8f, at.z));
            shots.Frames(5);
            const std::string name = k + "_scope" + std::to_string(int(d)) + ".png";
            if (!shots.Write(name)) ++failures;
            unscope();
            shots.Frames(5);
        }
        engine.DestroyImmediate(p.go);
    }
    // A herd: three zebras and two deer grazing 60 m off, then the same herd at a gallop.
    std::vector<Placed> herd;
    for (int i = 0; i < 5; ++i) herd.push_back(Spawn(engine, C::animalPrefab(i < 3 ? "zebra" : "deer")));
    const Vector3 centre = from + ahead * 60.f;
    const Vector3 side = Vector3(ahead.z, 0, -ahead.x);
    for (const char* clip : {"Graze", "Run"}) {
        for (size_t i = 0; i < herd.size(); ++i) {
            if (!herd[i].go) continue;
            herd[i].Put(centre + side * (3.5f * float(i) - 7.f) + ahead * (2.f * float(i % 2)), yaw + (clip[0] == 'G' ? 25.f * float(i) : 0.f));
            herd[i].Clip(clip, 0.17f * float(i));
        }
        gameshots::TurnTo(*fps, eye, Vector3(centre.x, GroundAt(centre) + 1.f, centre.z));
        scope(gameshots::ZoomStepFor(gun, 60.f, 16.f));
        shots.Frames(20);
        if (!shots.Write(clip[0] == 'G' ? "herd_grazing.png" : "herd_gallop.png")) ++failures;
        unscope();
    }
    for (Placed& h : herd)
        if (h.go) engine.DestroyImmediate(h.go);
    // A boar charging the hunter, 14 m off, and a deer lying dead at 25 m.
    if (Placed boar = Spawn(engine, C::animalPrefab("boar")); boar.go) {
        const Vector3 at = from + ahead * 14.f + side * 1.5f;
        boar.Put(at, yaw + 180.f - 90.f - 8.f);
        boar.Clip(std::string(C::kClipRun), 0.1f);
        gameshots::TurnTo(*fps, eye, Vector3(at.x, GroundAt(at) + 0.5f, at.z));
        shots.Frames(8);
        if (!shots.Write("boar_charging.png")) ++failures;
        engine.DestroyImmediate(boar.go);
    }
    if (Placed corpse = Spawn(engine, C::corpsePrefab("deer", 2)); corpse.go) {
        const Vector3 at = from + ahead * 25.f;
        corpse.Put(at, yaw + 180.f);  // its back to the hunter
        gameshots::TurnTo(*fps, eye, Vector3(at.x, GroundAt(at) + 0.3f, at.z));
        scope(gameshots::ZoomStepFor(gun, 25.f, 4.f));
        shots.Frames(80);
        if (!shots.Write("corpse.png")) ++failures;
        engine.DestroyImmediate(corpse.go);
    }
    unscope();
    shots.Frames(30);
    // Without the scope, either side of each level-of-detail switch (30, 70 and 160 m).
    for (auto kind : C::kAnimalKinds) {
        Placed p = Spawn(engine, C::animalPrefab(kind));
        if (!p.go) {
            ++failures;
            continue;
        }
        for (float d : {28.f, 32.f, 68.f, 72.f, 155.f, 165.f}) {
            const Vector3 at = from + ahead * d;
            p.Put(at, yaw);
            p.Clip(std::string(C::kClipIdle), 0.f);
            gameshots::TurnTo(*fps, eye, Vector3(at.x, GroundAt(at) + 0.8f, at.z));
            shots.Frames(10);
            if (!shots.Write(std::string(kind) + "_eye" + std::to_string(int(d)) + ".png")) ++failures;
        }
        engine.DestroyImmediate(p.go);
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    shotkit::ShotRun run("animalshots", argc, argv);
    if (run.exitCode() != 0) return run.exitCode();
    game::RegisterGameTypes();
    const int code = Run(run);
    std::printf("animalshots: %s in %s\n", code == 0 ? "every kind at 50 m, 150 m and 300 m, the herd, the boar and the corpse" : "failed",
                run.out().c_str());
    return code;
}
