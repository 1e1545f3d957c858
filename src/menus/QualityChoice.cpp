/*
 * Picks a starting quality level and 3D view scale from one timed GPU pass, and only when no level
 * is stored. Storing the level closes the way back in, so later starts leave the stored choice
 * alone.
 */
#include "menus/QualityChoice.h"

#include <iterator>

#include <spdlog/spdlog.h>

#include "menus/SettingPanel.h"
#include "platform/device/KeyValueStore.h"
#include "platform/render/QualityProbe.h"
#include "platform/render/QualitySettings.h"

namespace game {

int QualityChoice::OnFirstStart(platform::Renderer* gpu) {
    auto& store = platform::KeyValueStore::Current();
    // Stored values are level + 1, so level 0 is kept as 1 and does not read as unset.
    if (!gpu || store.GetInt(SettingPanel::kQualityKey) > 0) return -1;
    double passMs = 0;
    const int level = platform::QualityProbe::Choose(*gpu, &passMs);
    platform::QualitySettings::SetQualityLevel(level);
    store.SetInt(SettingPanel::kQualityKey, level + 1);
    // Where even the fastest level misses the frame, the 3D view draws smaller: the largest step
    // of the settings' scales that the measure allows.
    const float fits = platform::QualityProbe::RenderScaleFor(passMs);
    int scale = SettingPanel::kRenderScales[std::size(SettingPanel::kRenderScales) - 1];
    // The scales run from large to small, so the first that fits is the largest: fits 0.8 passes
    // over 100 and takes 70.
    for (int pct : SettingPanel::kRenderScales)
        if (float(pct) <= fits * 100.0f + 0.01f) {
            scale = pct;
            break;
        }
    platform::QualitySettings::SetRenderScale(float(scale) / 100.0f);
    if (scale < 100) store.SetInt(SettingPanel::kRenderScaleKey, scale);
    spdlog::info("quality: first start, a test pass took {:.1f} ms: level {} ({}), 3D view at {}%", passMs, level,
                 platform::QualitySettings::names()[level], scale);
    return level;
}

}  // namespace game
