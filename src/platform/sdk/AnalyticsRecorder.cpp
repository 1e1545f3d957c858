#include "platform/sdk/AnalyticsRecorder.h"

#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/LocalAnalytics.h"

namespace platform {

void AnalyticsRecorder::Engagement() {
    if (!journal_ || scene_.empty()) return;
    nlohmann::json f{{"scene", scene_}, {"seconds", Time::realtimeSinceStartup - sceneStart_}};
    journal_->Record("play_time", f.dump());
}

void AnalyticsRecorder::Update() {
    // Scenes seen while held are not the player's: the one before the hold goes on counting.
    if (!journal_ || journal_->held) return;
    const std::string active = SceneManager::GetActiveScene().name;
    if (active == scene_) return;
    Engagement();
    scene_ = active;
    sceneStart_ = Time::realtimeSinceStartup;
    journal_->Record("scene_view", nlohmann::json{{"scene", scene_}}.dump());
}

void AnalyticsRecorder::OnDestroy() { Engagement(); }

}  // namespace platform
