// Offscreen pictures of how the hunting ground looks, at fixed poses in the gameplay scene at
// level 0: lookshots OUTDIR [CONTENT_ROOT...]
//   start.png         the first view at the player start
//   vista_forest.png  from the hillside above the lake, looking across it
//   vista_snow.png    the same vista in the level as it opens in snow
//   scope_150m.png    through the rifle's strongest zoom at a placed animal 150 m off, among trees
//   rifle.png         the rifle in the player's hands, close
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Terrain.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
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
    Vector3 centre{0.f};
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

// A place a hunter could stand 150 m from a placed animal, seeing it through the scope: trunks
// around the animal in the picture count for it, colliders near the hunter against it.
struct ScopeView {
    GameObject* animal = nullptr;
    Vector3 eye{0.f}, target{0.f};
    int trees = 0, clutter = 0;
    int score() const { return trees - 4 * clutter; }
};

bool SeesAnimal(Vector3 eye, Vector3 target, GameObject* animal) {
    RayHit hit;
    if (!Physics::Raycast(eye, Normalized(target - eye), hit, Distance(eye, target) + 2.f)) return false;
    return hit.transform && (hit.transform == animal->transform() || hit.transform->IsChildOf(*animal->transform()));
}

// Every such place with a clear line to the animal, best score first.
std::vector<ScopeView> ScopeViews(const std::vector<GameObject*>& animals, float fovDegrees, const Lake& lake) {
    constexpr float kRange = 150.f, kEyeHeight = 1.7f;
    std::vector<Vector3> trunks;
    for (CapsuleSetCollider* c : FindObjectsOfType<CapsuleSetCollider>())
        for (const ColliderCapsule& k : c->capsules) trunks.push_back(c->transform()->TransformPoint(k.center));
    const float halfWidth = std::tan(Mathf::Deg2Rad * fovDegrees * 0.5f) * 16.f / 9.f;
    std::vector<ScopeView> views;
    for (GameObject* animal : animals) {
        const Vector3 target = animal->transform()->position() + Vector3(0, 0.8f, 0);
        for (int step = 0; step < 72; ++step) {
            const float a = Mathf::Deg2Rad * 5.f * static_cast<float>(step);
            const Vector3 xz = target + Vector3(std::sin(a), 0, std::cos(a)) * kRange;
            if (Distance(Vector3(xz.x, 0, xz.z), Vector3(lake.centre.x, 0, lake.centre.z)) < lake.radius + 5.f) continue;
            const Vector3 eye(xz.x, Ground(xz.x, xz.z) + kEyeHeight, xz.z);
            if (!SeesAnimal(eye, target, animal)) continue;
            // Trunks in the picture's width, from a little before the animal to well behind it.
            const Vector3 ahead = Normalized(Vector3(target.x - eye.x, 0, target.z - eye.z));
            int trees = 0;
            for (const Vector3& t : trunks) {
                const Vector3 d(t.x - eye.x, 0, t.z - eye.z);
                const float along = glm::dot(d, ahead);
                const float across = std::abs(d.x * ahead.z - d.z * ahead.x);
                if (along > kRange - 30.f && along < kRange + 150.f && across < along * halfWidth) ++trees;
            }
            // Rays over the middle of the picture that something near the hunter stops.
            const Vector3 right = Normalized(glm::cross(Vector3(0, 1, 0), ahead));
            const float half = kRange * std::tan(Mathf::Deg2Rad * fovDegrees * 0.5f);
            int clutter = 0;
            for (int gx = -2; gx <= 2; ++gx)
                for (int gy = -1; gy <= 1; ++gy) {
                    const Vector3 at = target + right * (0.5f * half * 16.f / 9.f * gx / 2.f) +
                                       Vector3(0, 0.6f * half * gy, 0);
                    RayHit hit;
                    if (Physics::Raycast(eye, Normalized(at - eye), hit, kRange - 30.f)) ++clutter;
                }
            views.push_back({animal, eye, target, trees, clutter});
        }
    }
    std::stable_sort(views.begin(), views.end(), [](const ScopeView& a, const ScopeView& b) { return a.score() > b.score(); });
    return views;
}

// Pixels of the picture that change when the animal is hidden: how much of it the scope shows
// past the bushes and crowns, which have no colliders.
int VisiblePixels(Shots& shots, GameObject* animal) {
    Renderer* gpu = RenderSystem::gpu();
    if (!gpu) return 0;
    shots.Frames(1);
    const ImageRgba8 with = gpu->readPixels(RenderTarget::screen());
    std::vector<Ref<MeshRenderer>> hidden;
    for (MeshRenderer* r : animal->GetComponentsInChildren<MeshRenderer>())
        if (r->enabled()) {
            hidden.emplace_back(r);
            r->SetEnabled(false);
        }
    shots.Frames(1);
    const ImageRgba8 without = gpu->readPixels(RenderTarget::screen());
    for (auto& r : hidden)
        if (r) r->SetEnabled(true);
    int changed = 0;
    for (size_t i = 0; i + 3 < with.pixels.size() && i + 3 < without.pixels.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(int(with.pixels[i + c]) - int(without.pixels[i + c]));
        if (d > 24) ++changed;
    }
    return changed;
}

// Into the level as the player enters it: the objective panel's OK pressed, the game running.
void EnterLevel(Shots& shots) {
    shots.Frames(2);
    if (auto* ui = game::brenk_GamePlay_UI_Handler::instance.get()) ui->OnObjectiveOk();
    Time::timeScale = 1.f;
    game::GlobalScripts::GameStarted = true;
    shots.Frames(30);
}

// From the slope above the lake's north-west shore, over the water to the far hills.
bool Vista(Pose& pose) {
    Lake lake;
    if (!ReadLake(lake)) return false;
    const Vector3 eyeXZ = lake.centre + Vector3(-1.9f, 0, 1.5f) * lake.radius;
    const Vector3 eye(eyeXZ.x, Ground(eyeXZ.x, eyeXZ.z) + 30.f, eyeXZ.z);
    pose.Look(eye, lake.centre + Vector3(0.8f, 0, -0.9f) * lake.radius, 60.f);
    return true;
}

// The forest pictures: all but the snow vista.
int RunForest(Shots& shots, const fs::path& out) {
    EnterLevel(shots);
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
    {
        Pose pose;
        Vista(pose);
        shots.Frames(2);
        if (!shots.Write(out / "vista_forest.png")) return 1;
    }

    // A placed animal 150 m off through the rifle's strongest zoom, from where the land, the
    // fences and the trunks leave it in sight (the rifle in the hands put away for the picture).
    {
        auto* level = game::brenk_LevelsContoller::instance.get();
        std::vector<GameObject*> animals;
        if (level)
            for (const auto& a : level->Animals)
                if (GameObject* g = a.get()) animals.push_back(g);
        const auto& zooms = holder->CurrentGun->ZoomFOVLists;
        const float fov = zooms.empty() ? 4.f : *std::min_element(zooms.begin(), zooms.end());
        const std::vector<ScopeView> views = ScopeViews(animals, fov, lake);
        if (views.empty()) return Fail("no placed animal can be seen from 150 m");
        std::vector<Ref<MeshRenderer>> held;
        for (MeshRenderer* r : fps->FPSCamera->gameObject()->GetComponentsInChildren<MeshRenderer>())
            if (r->enabled()) {
                held.emplace_back(r);
                r->SetEnabled(false);
            }
        Pose pose;
        // The best few places by their colliders, looked through: the first that shows at least
        // half as much of its animal as the clearest of them.
        std::vector<int> seen;
        const size_t tried = std::min<size_t>(views.size(), 10);
        for (size_t i = 0; i < tried; ++i) {
            pose.Look(views[i].eye, views[i].target, fov);
            seen.push_back(VisiblePixels(shots, views[i].animal));
        }
        const int clearest = *std::max_element(seen.begin(), seen.end());
        size_t pick = 0;
        while (seen[pick] * 2 < clearest) ++pick;
        const ScopeView& view = views[pick];
        spdlog::info("lookshots: scope on {} at {:.0f} m, {} trunks around it, {} pixels of it in sight",
                     view.animal->name(), Distance(view.eye, view.target), view.trees, seen[pick]);
        pose.Look(view.eye, view.target, fov);
        shots.Frames(2);
        const bool ok = shots.Write(out / "scope_150m.png");
        for (auto& r : held)
            if (r) r->SetEnabled(true);
        if (!ok) return 1;
    }
    return 0;
}

// The same vista in the level as the game dresses it for snow.
int RunSnow(Shots& shots, const fs::path& out) {
    EnterLevel(shots);
    Time::timeScale = 0.f;
    Pose pose;
    if (!Vista(pose)) return Fail("terrain/terrain.json names no lake");
    shots.Frames(2);
    return shots.Write(out / "vista_snow.png") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A leading "--render-scale PCT" draws the 3D view at that share of the picture (the UI at full
    // size), to set beside the full-size set.
    float renderScale = 1.0f;
    if (argc >= 3 && std::string(argv[1]) == "--render-scale") {
        const int pct = std::atoi(argv[2]);
        if (pct < 50 || pct > 100) {
            std::fprintf(stderr, "lookshots: --render-scale wants a per cent from 50 to 100\n");
            return 2;
        }
        renderScale = float(pct) / 100.0f;
        for (int i = 3; i <= argc; ++i) argv[i - 2] = argv[i];
        argc -= 2;
    }
    shotkit::ShotRun run("lookshots", argc, argv);
    if (run.exitCode() != 0) return run.exitCode();
    platform::QualitySettings::SetRenderScale(renderScale);
    game::RegisterGameTypes();
    // The level opened once per environment, as the player's choice dresses it.
    int code = 0;
    for (bool forest : {true, false}) {
        if (code != 0) break;
        code = 1;
        game::GlobalScripts::CurrLevelIndex = 0;
        game::brenk_Game_Controller::Forest = forest;
        AppSession session(run.Session("brenk_GamePlay"));
        if (!session.sceneLoaded()) {
            spdlog::error("lookshots: the scene brenk_GamePlay did not load");
        } else {
            Shots shots = run.ShotsOf(session.engine());
            code = forest ? RunForest(shots, run.out()) : RunSnow(shots, run.out());
        }
    }
    std::printf("lookshots: %s in %s\n", code == 0 ? "five pictures" : "failed", run.out().c_str());
    return code;
}
