#include "WildlifeShots.h"

#include <spdlog/spdlog.h>

#include <string>

#include "platform/ai/AnimalAI.h"
#include "platform/ai/AnimalNoise.h"
#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Terrain.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuContext.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneData.h"
#include "shotkit/Shots.h"
#include "state/GlobalScripts.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

int fail(const std::string& why) {
    spdlog::error("gameshots: {}", why);
    return 1;
}

float GroundAt(Vector3 p) { return Terrain::activeTerrain ? Terrain::activeTerrain->SampleHeight(p) : p.y; }

}  // namespace

int WriteWildlifePictures(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir) {
    game::GlobalScripts::CurrLevelIndex = 20;  // zebras, elephants, foxes, a deer and a lion
    SessionOptions o;
    o.scene = "brenk_GamePlay";
    o.dataDir = dataDir;
    AppSession session(o);
    if (!session.sceneLoaded()) return fail("the scene brenk_GamePlay did not load");
    Engine& engine = session.engine();
    shotkit::Shots shots("gameshots", engine, context, renderer, out);
    auto frames = [&](int n) { shots.Frames(n); };
    auto save = [&](const char* name) { return shots.Write(name) ? 0 : 1; };
    frames(2);
    Time::timeScale = 1.f;
    // Past the objective text, as after its OK button.
    if (GameObject* panel = GameObject::Find("ObjectivePanel")) panel->SetActive(false);
    frames(120);

    for (Camera* c : Camera::allCameras()) c->SetEnabled(false);
    GameObject* go = GameObject::Create("WildlifeShotCamera");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    cam->farClipPlane = 1500.f;
    cam->depth = 100.f;

    // A herd: the first herd kind with mates close by.
    AnimalAI* herd = nullptr;
    for (AnimalAI* a : AnimalAI::Live())
        if (a->herd && (!herd || a->kind == "zebra")) herd = a;
    if (!herd) return fail("level 20 has no herd");
    const Vector3 at = herd->transform()->position();
    // The hunter 70 m to the south fires; the scope shows the herd breaking away.
    Vector3 eye = at + Vector3(0, 0, -70);
    eye.y = GroundAt(eye) + 1.7f;
    AnimalNoise::Announce(eye, NoiseKind::Gunshot);
    frames(70);
    const Vector3 now = herd->transform()->position();
    go->transform()->SetPosition(eye);
    go->transform()->LookAt(now + Vector3(0, 1.0f, 0));
    cam->fieldOfView = 14.f;  // a scope's narrow view
    frames(2);
    if (int r = save("herd_flight.png")) return r;

    // A dog, set on the hunter from 35 m away, a second into its run.
    std::string error;
    auto dogData = SceneData::Read("prefabs/dog.json", error);
    if (!dogData) return fail("no dog prefab: " + error);
    Vector3 spot = eye + Vector3(12, 0, 35);
    spot.y = GroundAt(spot);
    GameObject* hunter = GameObject::Create("Hunter");
    hunter->SetTag("Player");
    hunter->transform()->SetPosition(eye - Vector3(0, 1.7f, 0));
    std::vector<GameObject*> dogs = dogData->Instantiate(engine);
    if (dogs.empty()) return fail("the dog did not come out of its prefab");
    dogs.front()->transform()->SetPosition(spot);
    frames(70);
    go->transform()->SetPosition(eye);
    go->transform()->LookAt(dogs.front()->transform()->position() + Vector3(0, 0.4f, 0));
    cam->fieldOfView = 40.f;
    frames(2);
    return save("dog_closing.png");
}
