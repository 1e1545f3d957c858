#pragma once
// The start-up loader and the persistent ad service: one instance lives across all scenes,
// initialises the video ad network when the device is online, and 2 s after it starts loads
// the configured scene, counting its percentage on a label.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace game {

class AdsManager : public platform::Behaviour {
public:
    static constexpr float kLoaderDelay = 2.f;

    static inline platform::Ref<AdsManager> Instance;

    bool isTestAds = false;
    std::string TarnAdID;
    platform::Ref<platform::Text> LoadingText;
    std::string NextSceneName;

    void Start() override;
    void NewScene();

    // The label text for a load progress in [0, 1]: whole percent, at least two digits, then "%".
    static std::string Percent(float progress);

    static void Reflect(platform::TypeBuilder<AdsManager>& t) {
        t.field("isTestAds", &AdsManager::isTestAds)
            .field("TarnAdID", &AdsManager::TarnAdID)
            .field("LoadingText", &AdsManager::LoadingText)
            .field("NextSceneName", &AdsManager::NextSceneName)
            .method("NewScene", &AdsManager::NewScene);
    }

private:
    platform::Coroutine LoadNextScene();
};

}  // namespace game
