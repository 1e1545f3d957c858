#include "WildlifeShots.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Aim.h"
#include "animals/PrisonDogcontroller.h"
#include "platform/ai/AnimalAI.h"
#include "platform/ai/AnimalNoise.h"
#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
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

int fail(const std::string& why) {
    spdlog::error("gameshots: {}", why);
    return 1;
}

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

// Where, `distance` from `at`, a standing hunter sees the most of `herd` over the land (and is
// not in the lake).
Vector3 Vantage(const std::vector<AnimalAI*>& herd, Vector3 at, float distance) {
    Vector3 best = at + Vector3(0, 0, -distance);
    int bestSeen = -1;
    for (int k = 0; k < 16; ++k) {
        const float a = static_cast<float>(k) * 2.f * Mathf::PI / 16.f;
        Vector3 spot = at + Vector3(std::sin(a), 0.f, std::cos(a)) * distance;
        spot.y = GroundAt(spot);
        if (spot.y < 17.5f) continue;  // the lake
        const Vector3 eye = spot + Vector3(0, 1.7f, 0);
        int seen = 0;
        for (AnimalAI* m : herd) {
            const Vector3 target = m->transform()->position() + Vector3(0, 1.f, 0);
            RayHit hit;
            if (Physics::Raycast(eye, Normalized(target - eye), hit, 2.f * distance) && hit.gameObject &&
                hit.gameObject->transform()->root() == m->transform())
                ++seen;
        }
        if (seen > bestSeen) {
            bestSeen = seen;
            best = spot;
        }
    }
    return best;
}

// Mission 20's grazing herd (a deer, two elephants, two zebras) a moment after a shot, through
// the rifle's scope from 70 m.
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
    if (herd.size() < 3 || !fps || !holder || !holder->CurrentGun) return fail("mission 20 has no herd or no rifle");
    Camera& eye = *fps->FPSCamera;
    const Vector3 at = Centre(herd);
    StandAt(Vantage(herd, at, 70.f));
    shots.Frames(10);
    TurnTo(*fps, eye, at + Vector3(0, 1.f, 0));
    const int step = gameshots::ZoomStepFor(*holder->CurrentGun, 70.f, 40.f);
    for (int i = 0; i <= step; ++i) holder->ZoomToggle();
    shots.Frames(40);
    AnimalNoise::Announce(eye.transform()->position(), NoiseKind::Gunshot);
    for (int i = 0; i < 25; ++i) {
        TurnTo(*fps, eye, Centre(herd) + Vector3(0, 0.8f, 0));
        shots.Frames(3);
    }
    return shots.Write("herd_flight.png") ? 0 : 1;
}

// Mission 17's dog a moment after a hunter came within its reach, seen from the hunter's eyes.
int DogPicture(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir) {
    AppSession session(Options(17, dataDir));
    if (!session.sceneLoaded()) return fail("the scene brenk_GamePlay did not load");
    shotkit::Shots shots("gameshots", session.engine(), context, renderer, out);
    if (!Begin(shots)) return fail("no objective OK button");
    auto* dog = FindObjectOfType<game::PrisonDogcontroller>();
    auto* fps = game::FPSController::instance.get();
    if (!dog || !fps) return fail("mission 17 has no dog");
    Camera& eye = *fps->FPSCamera;
    const Vector3 d = dog->transform()->position();
    Vector3 from = eye.transform()->position() - d;
    from.y = 0.f;
    StandAt(d + Normalized(from) * 22.f);
    for (int i = 0; i < 40 && dog->distance() > 6.f; ++i) {
        TurnTo(*fps, eye, dog->transform()->position() + Vector3(0, 0.4f, 0));
        shots.Frames(3);
    }
    spdlog::info("gameshots: the dog is {:.1f} m from the hunter", dog->distance());
    return shots.Write("dog_closing.png") ? 0 : 1;
}

}  // namespace

int WriteWildlifePictures(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir) {
    if (int r = HerdPicture(context, renderer, out, dataDir)) return r;
    return DogPicture(context, renderer, out, dataDir);
}
