#include "services/AdsManager.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Reachability.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AdNetwork.h"

namespace game {

void AdsManager::Start() {
    if (Instance) {
        // An earlier copy is alive: this one goes at the end of the frame, its loader with it.
        platform::Destroy(gameObject());
    } else {
        Instance = this;
        platform::DontDestroyOnLoad(gameObject());
    }
    if (platform::Reachability::IsReachable()) platform::AdNetwork::Current().Initialize(TarnAdID, isTestAds);
    Invoke("NewScene", kLoaderDelay);
}

void AdsManager::NewScene() { StartCoroutine(LoadNextScene()); }

std::string AdsManager::Percent(float progress) {
    return fmt::format("{:02d}%", static_cast<int>(std::lround(progress * 100.f)));
}

platform::Coroutine AdsManager::LoadNextScene() {
    co_await platform::NextFrame{};
    auto load = platform::SceneManager::LoadSceneAsync(NextSceneName);
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        if (auto* label = LoadingText.get()) label->text = Percent(load->progress());
        if (load->progress() >= 0.9f) load->allowSceneActivation = true;
        co_await platform::NextFrame{};
    }
    // A scene that cannot be loaded was already reported by the scene manager; the loader stays.
}

}  // namespace game
