#include "menus/QualityChoice.h"

#include <spdlog/spdlog.h>

#include "menus/SettingPanel.h"
#include "platform/device/KeyValueStore.h"
#include "platform/render/QualityProbe.h"
#include "platform/render/QualitySettings.h"

namespace game {

int QualityChoice::OnFirstStart(platform::Renderer* gpu) {
    auto& store = platform::KeyValueStore::Current();
    if (!gpu || store.GetInt(SettingPanel::kQualityKey) > 0) return -1;
    double passMs = 0;
    const int level = platform::QualityProbe::Choose(*gpu, &passMs);
    platform::QualitySettings::SetQualityLevel(level);
    store.SetInt(SettingPanel::kQualityKey, level + 1);
    spdlog::info("quality: first start, a test pass took {:.1f} ms: level {} ({})", passMs, level,
                 platform::QualitySettings::names()[level]);
    return level;
}

}  // namespace game
