/*
 * Steps the gameplay scene frame by frame and saves what is on screen at chosen moments. One
 * routine opens its own session, takes the HUD with its radar, then swaps the rig's cameras for
 * one on the lake's bank and takes the water once per mirror quality. The other runs in a level
 * its caller already drives, through the two callbacks it is given, and waits for the action
 * camera. The HUD picture has to come before the lake pictures, since the rig's cameras are not
 * switched back on.
 */
#include <spdlog/spdlog.h>

#include <cmath>
#include <string>
#include <vector>

#include "ExtrasShots.h"
#include "Fail.h"
#include "effects/Reflection.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Terrain.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuContext.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "shotkit/Shots.h"
#include "state/GlobalScripts.h"
#include "weapon/AS_ActionCamera.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

}  // namespace

int WriteExtrasPictures(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir) {
    // The level index is static, so it is set before the session below loads the scene.
    game::GlobalScripts::CurrLevelIndex = 0;
    SessionOptions o;
    o.scene = "brenk_GamePlay";
    o.dataDir = dataDir;
    AppSession session(o);
    if (!session.sceneLoaded()) return fail("the scene brenk_GamePlay did not load");
    Engine& engine = session.engine();
    shotkit::Shots shots("gameshots", engine, context, renderer, out);
    auto frames = [&](int n) { shots.Frames(n); };
    frames(60);
    // The player confirms the objective; the HUD then shows the radar over the level.
    if (auto* hud = game::brenk_GamePlay_UI_Handler::instance.get()) hud->OnObjectiveOk();
    frames(10);

    // The HUD as the player first sees it: the radar with the level's animals around the player.
    if (!shots.Write("hud_radar.png")) return 1;

    GameObject* lake = GameObject::Find("LakeWater");
    auto* mirror = lake ? lake->GetComponent<game::Reflection>() : nullptr;
    auto* surface = lake ? lake->GetComponent<MeshRenderer>() : nullptr;
    // An inactive lake counts as missing, just like one without its mirror or its renderer.
    if (!mirror || !surface || !lake->activeInHierarchy()) return fail("the scene has no lake water with its mirror");
    const Vector3 centre = lake->transform()->position();
    const WorldBounds b = surface->bounds();
    // For a surface 230 m wide this gives 115 / 1.15 = 100, so the eye below stands 105 m from the
    // centre, still within the surface's half width.
    const float radius = 0.5f * (b.max.x - b.min.x) / 1.15f;

    // A viewpoint on the south-west bank looking north-east across the water: the cameras of the
    // rig step aside for it.
    for (Camera* c : Camera::allCameras()) c->SetEnabled(false);
    GameObject* go = GameObject::Create("LakeShotCamera");
    go->SetTag("MainCamera");
    const Vector3 dir = glm::normalize(Vector3(1, 0, 1));
    Vector3 eye = centre - dir * (radius * 1.05f);
    const float ground = Terrain::activeTerrain ? Terrain::activeTerrain->SampleHeight(eye) : centre.y;
    // Taking the higher of ground and water keeps the eye above the surface where the bank dips
    // below it; without a terrain the water's height is used alone.
    eye.y = std::max(ground, centre.y) + 2.5f;
    go->transform()->SetPosition(eye);
    // The yaw of 45 degrees matches `dir`, whose x and z are equal, so the view crosses the lake's
    // centre; change the two together.
    go->transform()->SetEulerAngles({6.f, 45.f, 0.f});
    auto* cam = go->AddComponent<Camera>();
    cam->farClipPlane = 1500.f;
    cam->depth = 100.f;  // over any rig camera that turns itself back on

    const struct {
        game::ReflectionQuality quality;
        const char* file;
    } kShots[] = {{game::ReflectionQuality::Low, "lake_low.png"},
                  {game::ReflectionQuality::Medium, "lake_medium.png"},
                  {game::ReflectionQuality::High, "lake_high.png"}};
    for (const auto& s : kShots) {
        mirror->reflectionQuality = s.quality;
        // Frames must run after the quality changes, or the pixels read below would still show the
        // previous setting.
        frames(3);
        std::string error;
        if (!writePng((out / s.file).string(), renderer.readPixels(RenderTarget::screen()), error)) return fail(error);
        spdlog::info("gameshots: wrote {} (mirror texture {} px)", (out / s.file).string(),
                     mirror->reflectionTexture() ? mirror->reflectionTexture()->width() : 0);
    }
    return 0;
}

// Fires no shot itself; it only steps the caller's level until a struck animal is being filmed.
int WriteKillCamPicture(const std::function<void(int)>& frames, const std::function<bool(const fs::path&)>& write,
                        const fs::path& out) {
    // The instance is looked up on each call, and a missing one counts as not filming.
    auto filming = [] {
        const game::AS_ActionCamera* c = game::AS_ActionCamera::instance.get();
        return c && c->filming();
    };
    // Single steps stop at the first filmed frame. The loop also ends at its limit of 20000
    // frames, hence the second test after it.
    for (int i = 0; i < 20000 && !filming(); ++i) frames(1);
    if (!filming()) return fail("the kill cam did not film the struck animal");
    frames(12);  // into its slow motion
    return write(out / "killcam.png") ? 0 : 1;
}
