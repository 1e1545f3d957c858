/*
 * Films a wanderer of forest level 5 in the gameplay scene, after a picture of the HUD with its
 * minimap. The OK button is clicked once the objective has had time to type out, then the first
 * Enemy found is watched until it has walked some way. Only then is the player placed beside it,
 * because the spot is worked out from where the stag is and faces at that moment.
 */
#include "WandererShots.h"
#include "Fail.h"

#include <vector>

#include "Aim.h"
#include "animals/Enemy.h"
#include "level/brenk_Game_Controller.h"
#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Terrain.h"
#include "platform/render/Camera.h"
#include "shotkit/Shots.h"
#include "state/GlobalScripts.h"
#include "weapon/FPSController.h"
#include "weapon/GunHanddle.h"

namespace fs = std::filesystem;
using namespace platform;
using gameshots::TurnTo;

int WriteWandererPictures(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir) {
    game::brenk_Game_Controller::Forest = true;
    game::GlobalScripts::CurrLevelIndex = 5;
    SessionOptions o;
    o.scene = "brenk_GamePlay";
    o.dataDir = dataDir;
    AppSession session(o);
    if (!session.sceneLoaded()) return fail("the scene brenk_GamePlay did not load");
    // Shots gets the output folder here, so the writes below pass bare file names.
    shotkit::Shots shots("gameshots", session.engine(), context, renderer, out);
    shots.Frames(200);  // the objective types itself out
    if (!shots.Click(shotkit::Shots::ObjectAt("GamePlayUI/ObjectivePanel/Window/OkButton"))) return fail("no objective OK button");
    shots.Frames(30);
    auto* fps = game::FPSController::instance.get();
    const std::vector<game::Enemy*> walkers = FindObjectsOfType<game::Enemy>();
    if (!fps || walkers.empty() || !Terrain::activeTerrain) return fail("level 5 has no wanderer");
    if (!shots.Write("minimap.png")) return 1;

    // The stag sets off along its route; the hunter stands 14 m off to its side, a little ahead.
    game::Enemy& stag = *walkers[0];
    Camera& eye = *fps->FPSCamera;
    GameObject* player = GameObject::FindWithTag("Player");
    const Vector3 start = stag.transform()->position();
    // Distance is measured straight from the start, so state 0 alone is not enough: the stag must
    // really have moved over 3 m.
    const bool walking = shots.FramesUntil(
        [&] { return stag.state() == 0 && Distance(start, stag.transform()->position()) > 3.f; }, 3000);
    if (!walking) return fail("the wanderer did not walk its route");
    const Transform& t = *stag.transform();
    // The offset puts the hunter about 14.6 m away (the root of 14² + 4²); the height is then
    // replaced by the terrain's, plus 0.1.
    Vector3 stand = t.position() + t.right() * 14.f + t.forward() * 4.f;
    stand.y = Terrain::activeTerrain->SampleHeight(stand) + 0.1f;
    if (player) player->transform()->SetPosition(stand);
    shots.Frames(2);
    if (auto* holder = FindObjectOfType<game::GunHanddle>()) holder->ZoomToggle();
    // The stag keeps walking, so the aim is renewed before each of the 40 frames, at 0.9 above its
    // origin.
    for (int i = 0; i < 40; ++i) {
        TurnTo(*fps, eye, stag.transform()->position() + Vector3(0, 0.9f, 0));
        shots.Frames(1);
    }
    return shots.Write("wanderer_path.png") ? 0 : 1;
}
