#pragma once
// Watches the running world for the local analytics: a scene change records the new scene and
// the seconds played in the one left; the end of the run records the last scene's time.
#include <memory>
#include <string>

#include "platform/sdk/LocalAnalytics.h"

#include "platform/core/Component.h"

namespace platform {

class AnalyticsRecorder final : public Behaviour {
public:
    void Attach(std::shared_ptr<LocalAnalytics::Journal> journal) { journal_ = std::move(journal); }

    void Update() override;
    void OnDestroy() override;

private:
    void Engagement();

    std::shared_ptr<LocalAnalytics::Journal> journal_;
    std::string scene_;
    double sceneStart_ = 0;
};

}  // namespace platform
