/*
 * Plays forest level 1 of the gameplay scene through its objective chain and takes three pictures
 * on the way. The statics are set first, then the session loads the scene, and the HUD's OK and
 * InitObjeiveMech start the chain. Each call to Progressed stands in for the player reaching the
 * next objective, with waits on the chain's fade in between. Failed checks return through fail, so
 * later pictures are not taken.
 */
#include "ObjectiveShots.h"
#include "Fail.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <string>

#include "damage/DamageManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/ObjectiveHandler.h"
#include "level/brenk_Game_Controller.h"
#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "shotkit/Shots.h"
#include "state/GlobalScripts.h"
#include "weapon/FPSController.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Finds an object by "Root/child/path", trying each parentless object of that root name until one
// holds the rest. The path needs a slash: without one, npos + 1 wraps to 0 and the whole path is
// sought beneath the root.
GameObject* Named(const std::string& path) {
    const auto slash = path.find('/');
    for (const auto& go : Engine::Current()->objects())
        if (go->name() == path.substr(0, slash) && !go->transform()->parent())
            if (Transform* t = go->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    return nullptr;
}

}  // namespace

int WriteObjectivePictures(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir) {
    // These statics must be in place before the session is built, since its constructor loads the
    // scene.
    game::brenk_Game_Controller::Forest = true;
    game::GlobalScripts::CurrLevelIndex = 1;
    game::DamageManager::KilledAnimal = 0;
    SessionOptions o;
    o.scene = "brenk_GamePlay";
    o.dataDir = dataDir;
    AppSession session(o);
    if (!session.sceneLoaded() || !game::brenk_GamePlay_UI_Handler::instance || !game::ObjectiveHandler::instance)
        return fail("the scene brenk_GamePlay did not load with its objectives");
    shotkit::Shots shots("gameshots", session.engine(), context, renderer);
    auto& chain = *game::ObjectiveHandler::instance;
    shots.Frames(90);
    game::brenk_GamePlay_UI_Handler::instance->OnObjectiveOk();
    chain.InitObjeiveMech();
    shots.Frames(30);
    // The radar at the start of the chain: its rim arrow points to the first ring.
    if (!shots.Write(out / "minimap.png")) return 1;
    // The first ring reached: the cover fades in; the picture is taken half-way.
    chain.Progressed();
    auto* cover = chain.toFade.get();
    if (!cover) return fail("level 1 has no cover");
    // Stops at the first frame with alpha at 0.5 or more, so the picture may be slightly past
    // half.
    if (!shots.FramesUntil([&] { return cover->color.a >= 0.5f; }, 240)) return fail("the cover did not fade in");
    if (!shots.Write(out / "objective_fade.png")) return 1;
    // On to the tank: the ammunition and the second ring behind the player, then the banner.
    auto idle = [&] { return !chain.fading(); };
    if (!shots.FramesUntil(idle, 600)) return fail("the fade did not end");
    chain.Progressed();
    shots.FramesUntil(idle, 600);
    chain.Progressed();
    // The hunter looks at the tank from the second ring.
    GameObject* player = GameObject::FindWithTag("Player");
    GameObject* tank = Named("Missions/Level1/Tank");
    GameObject* ring = Named("Missions/Level1/Ring1");
    if (!player || !tank || !ring) return fail("level 1 lacks its tank or ring");
    const Vector3 from = ring->transform()->position() + Vector3(-6.f, 1.f, -3.f);
    player->transform()->SetPosition(from);
    // Yaw is measured from +Z towards +X, hence atan2(x, z): an offset of 10 in x and 10 in z
    // gives 45 degrees. Pitch stays 0.
    const Vector3 to = tank->transform()->position() - from;
    player->transform()->SetEulerAngles(Vector3(0.f, Mathf::Rad2Deg * std::atan2(to.x, to.z), 0.f));
    // The text's parent is what gets switched on, so its active flag tells that the banner shows.
    if (!shots.FramesUntil([&] { return chain.lastcheckpointtext && chain.lastcheckpointtext->transform()->parent() &&
                                        chain.lastcheckpointtext->transform()->parent()->gameObject()->activeSelf(); },
                           600))
        return fail("the banner did not show");
    shots.Frames(20);
    return shots.Write(out / "objective_banner.png") ? 0 : 1;
}
