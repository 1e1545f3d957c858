// Offscreen pictures of how the hunting ground looks, at fixed poses in the gameplay scene at
// level 0: lookshots OUTDIR [CONTENT_ROOT...]
//   start.png         the first view at the player start
//   vista_forest.png  from the hillside above the lake, looking across it
//   vista_snow.png    the same vista with the snow look on the landscape
//   scope_150m.png    through a scope's field of view from the player at the animal nearest 150 m
//   rifle.png         the rifle in the player's hands, close
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameTypes.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/brenk_Game_Controller.h"
#include "level/brenk_LevelsContoller.h"
#include "platform/app/AppSession.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/Terrain.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/ContentRoots.h"
#include "shotkit/ShotRun.h"
#include "shotkit/Shots.h"
#include "state/GlobalScripts.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/WeaponTypes.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

int Fail(const std::string& why) {
    spdlog::error("lookshots: {}", why);
    return 1;
}

using shotkit::Shots;

float Ground(float x, float z) {
    Terrain* t = Terrain::activeTerrain;
    return t ? t->SampleHeight({x, 0.f, z}) : 0.f;
}

// A camera of its own at a fixed pose, the only one drawing while it is on.
class Pose {
public:
    Pose() {
        for (Camera* c : FindObjectsOfType<Camera>())
            if (c->enabled()) {
                others_.emplace_back(c);
                c->SetEnabled(false);
            }
        GameObject* go = GameObject::Create("LookCamera");
        camera_ = go->AddComponent<Camera>();
        camera_->depth = 100.f;
        camera_->farClipPlane = 2000.f;
        camera_->nearClipPlane = 0.05f;
        camera_->backgroundColor = Camera::main() ? Camera::main()->backgroundColor : camera_->backgroundColor;
    }
    ~Pose() {
        if (camera_) Destroy(camera_->gameObject());
        for (auto& c : others_)
            if (c) c->SetEnabled(true);
    }
    void Look(Vector3 eye, Vector3 at, float fov) {
        Transform* t = camera_->transform();
        t->SetPosition(eye);
        t->SetRotation(LookRotation(Normalized(at - eye), Vector3(0, 1, 0)));
        camera_->fieldOfView = fov;
    }
    Camera& camera() { return *camera_; }

private:
    Camera* camera_ = nullptr;
    std::vector<Ref<Camera>> others_;
};

struct Lake {
    Vector3 centre;
    float radius = 0;
};

bool ReadLake(Lake& lake) {
    const auto file = ContentRoots::Resolve("terrain/terrain.json");
    if (!file) return false;
    std::ifstream in(*file);
    if (!in) return false;
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("lake")) return false;
    const auto& c = j["lake"]["center"];
    lake.centre = Vector3(c[0].get<float>(), c[1].get<float>(), c[2].get<float>());
    lake.radius = j["lake"]["radius"].get<float>();
    return true;
}

// Puts the snow material of each landscape group where its forest one is.
void SnowLook() {
    auto swap = [](std::vector<Asset<MaterialData>>& materials) {
        for (auto& m : materials) {
            const std::string from = "materials/forest_";
            if (m.path.rfind(from, 0) != 0) continue;
            std::string error;
            const std::string path = "materials/snow_" + m.path.substr(from.size());
            if (auto snow = AssetLoaders::Load<MaterialData>(path, error)) m = {snow, path};
        }
    };
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) swap(r->materials);
    for (InstancedMeshRenderer* r : FindObjectsOfType<InstancedMeshRenderer>()) swap(r->materials);
    RenderSettings::fogColor = Color(0.78f, 0.80f, 0.84f, 1.f);
}

int Run(Shots& shots, const fs::path& out) {
    shots.Frames(2);
    // The objective panel's OK, as the player would press it.
    if (auto* ui = game::brenk_GamePlay_UI_Handler::instance.get()) ui->OnObjectiveOk();
    Time::timeScale = 1.f;
    game::GlobalScripts::GameStarted = true;
    shots.Frames(30);
    game::FPSController* fps = game::FPSController::instance.get();
    auto* holder = FindObjectOfType<game::GunHanddle>();
    if (!fps || !fps->FPSCamera || !holder || !holder->CurrentGun) return Fail("the scene has no player rig with a rifle");
    if (!shots.Write(out / "start.png")) return 1;
    Time::timeScale = 0.f;  // the animals hold still for the posed pictures

    // The rifle, close, from the right and a little above.
    {
        Transform* rifle = holder->CurrentGun->transform();
        const Vector3 c = rifle->position() + rifle->forward() * 0.25f;
        Pose pose;
        pose.Look(c + rifle->right() * 0.55f + rifle->up() * 0.18f - rifle->forward() * 0.15f, c, 50.f);
        shots.Frames(2);
        if (!shots.Write(out / "rifle.png")) return 1;
    }

    Lake lake;
    if (!ReadLake(lake)) return Fail("terrain/terrain.json names no lake");
    // From the slope above the lake's north-west shore, over the water to the far hills.
    const Vector3 eyeXZ = lake.centre + Vector3(-1.9f, 0, 1.5f) * lake.radius;
    const Vector3 eye(eyeXZ.x, Ground(eyeXZ.x, eyeXZ.z) + 30.f, eyeXZ.z);
    const Vector3 at = lake.centre + Vector3(0.8f, 0, -0.9f) * lake.radius;
    {
        Pose pose;
        pose.Look(eye, at, 60.f);
        shots.Frames(2);
        if (!shots.Write(out / "vista_forest.png")) return 1;
    }

    // The placed animal nearest 150 m from the player, through a scope's narrow field of view
    // from the player's eye (the rifle in the hands put away for the picture).
    {
        auto* level = game::brenk_LevelsContoller::instance.get();
        const Vector3 from = fps->FPSCamera->transform()->position();
        GameObject* animal = nullptr;
        float best = 1e9f;
        if (level)
            for (const auto& a : level->Animals)
                if (GameObject* g = a.get())
                    if (std::abs(Distance(g->transform()->position(), from) - 150.f) < best) {
                        best = std::abs(Distance(g->transform()->position(), from) - 150.f);
                        animal = g;
                    }
        if (!animal) return Fail("the level placed no animal");
        const Vector3 p = animal->transform()->position() + Vector3(0, 0.8f, 0);
        spdlog::info("lookshots: scope on {} at {:.0f} m", animal->name(), Distance(p, from));
        std::vector<Ref<MeshRenderer>> held;
        for (MeshRenderer* r : fps->FPSCamera->gameObject()->GetComponentsInChildren<MeshRenderer>())
            if (r->enabled()) {
                held.emplace_back(r);
                r->SetEnabled(false);
            }
        Pose pose;
        // An animal of a few metres fills a good part of the picture.
        pose.Look(from, p, 2.f * Mathf::Rad2Deg * std::atan(5.f / Distance(p, from)));
        shots.Frames(2);
        const bool ok = shots.Write(out / "scope_150m.png");
        for (auto& r : held)
            if (r) r->SetEnabled(true);
        if (!ok) return 1;
    }

    SnowLook();
    {
        Pose pose;
        pose.Look(eye, at, 60.f);
        shots.Frames(2);
        if (!shots.Write(out / "vista_snow.png")) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    shotkit::ShotRun run("lookshots", argc, argv);
    if (run.exitCode() != 0) return run.exitCode();
    game::RegisterGameTypes();
    game::GlobalScripts::CurrLevelIndex = 0;
    // The forest look first (the snow vista dresses it over later), as a forest level is opened.
    game::brenk_Game_Controller::Forest = true;

    int code = 1;
    {
        AppSession session(run.Session("brenk_GamePlay"));
        if (!session.sceneLoaded()) {
            spdlog::error("lookshots: the scene brenk_GamePlay did not load");
        } else {
            Shots shots = run.ShotsOf(session.engine());
            code = Run(shots, run.out());
        }
    }
    std::printf("lookshots: %s in %s\n", code == 0 ? "five pictures" : "failed", run.out().c_str());
    return code;
}
