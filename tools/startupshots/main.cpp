// Writes offscreen pictures of the start-up chain as a player sees it, from a fresh saved
// progress of its own: startupshots OUTDIR [CONTENT_ROOT...]
//   consent.png         the first start's unticked consent panel
//   consent_ticked.png  the same after the tick box was pressed
//   splash.png          a later start's splash
//   loader.png          the start-up loader with its percentage
//   main_menu.png       the main menu with the rewarded-video button and the cross-promotion icon
//   rewarded_video.png  the rewarded-video panel over the main menu, pressed through its button
//   privacy.png         the menu's privacy panel with the outbound links and the consent switch
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/Reachability.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shotkit/ShotRun.h"
#include "shotkit/Shots.h"

using namespace platform;

namespace {

using shotkit::Shots;

// An object below an active root, inactive ones included.
GameObject* At(const std::string& root, const std::string& path) {
    auto* r = GameObject::Find(root);
    auto* t = r ? r->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

bool HasPicture(const std::string& root, const std::string& path) {
    auto* go = At(root, path);
    auto* img = go ? go->GetComponent<Image>() : nullptr;
    return img && img->sprite && go->activeInHierarchy();
}

std::string Scene() { return SceneManager::GetActiveScene().name; }

bool Run(Shots& shots) {
    // First start: no consent recorded.
    if (!shots.FramesUntil([] { return HasPicture("ConsentCanvas", "ConsentUntick"); }, 120)) return false;
    shots.Frames(2);
    if (!shots.Write("consent.png")) return false;
    shots.Click(At("ConsentCanvas", "ConsentUntick/TickButton"));
    shots.Frames(2);
    if (!shots.Write("consent_ticked.png")) return false;

    // A later start.
    KeyValueStore::Current().SetInt("ConsentAd", 1);
    SceneManager::LoadScene("brenk_Consent");
    shots.Frames(1);
    if (!shots.FramesUntil([] { return HasPicture("ConsentCanvas", "UserSplash"); }, 120)) return false;
    shots.Frames(2);
    if (!shots.Write("splash.png")) return false;

    // The loader, one second in; then on to the main menu.
    SceneManager::LoadScene("brenk_Loader");
    shots.Frames(60);
    if (!shots.Write("loader.png")) return false;
    if (!shots.FramesUntil([] { return Scene() == "brenk_Main_menu"; }, 600)) return false;
    shots.Frames(30);
    if (!shots.Write("main_menu.png")) return false;

    if (!shots.Click(GameObject::Find("RewardedVideoButton"))) {
        spdlog::error("startupshots: the main menu has no rewarded-video button");
        return false;
    }
    shots.Frames(40);
    if (!GameObject::Find("AdVideoPanel")) {
        spdlog::error("startupshots: the rewarded video did not start");
        return false;
    }
    if (!shots.Write("rewarded_video.png")) return false;
    shots.Frames(300);  // the clip plays to its end

    if (!shots.Click(GameObject::Find("PrivacyButton"))) {
        spdlog::error("startupshots: the main menu has no privacy button");
        return false;
    }
    shots.Frames(30);
    return shots.Write("privacy.png");
}


}  // namespace

int main(int argc, char** argv) {
    shotkit::ShotRun run("startupshots", argc, argv);
    if (run.exitCode() != 0) return run.exitCode();
    // The main menu's backdrop holds scenery of the levels, so every game folder registers.
    game::RegisterGameTypes();
    Reachability::SetOverride(NetworkReachability::ViaLocalAreaNetwork);  // the local ad network needs "online"

    bool ok = false;
    std::vector<std::string> written;
    {
        AppSession session(run.Session("brenk_Consent"));
        if (session.sceneLoaded()) {
            Shots shots = run.ShotsOf(session.engine());
            shots.SetThreadWait(std::chrono::milliseconds(2));  // file and scene-load threads
            ok = Run(shots);
            written = shots.written();
        }
    }
    std::string names;
    for (const auto& n : written) names += " " + n;
    std::printf("startupshots: %s%s in %s\n", ok ? "wrote" : "failed after", names.c_str(), run.out().c_str());
    return ok ? 0 : 1;
}
