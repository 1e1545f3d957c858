/*
 * Each button handler changes one setting, writes it to the store at once and ends in ShowState,
 * which refreshes the labels and marks from the present values. Awake puts stored values back into
 * the engine on the first panel of a run and only refreshes the display after that. The sound and
 * music flags and the restore guard are static, so all panels share them.
 */
#include "menus/SettingPanel.h"

#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "menus/MenuCommon.h"
#include "platform/audio/AudioListener.h"
#include "platform/device/KeyValueStore.h"
#include "platform/render/QualitySettings.h"
#include "state/Keys.h"

namespace game {

void SettingPanel::ResetForTests() {
    restored_ = false;
    platform::QualitySettings::SetRenderScale(1.0f);
    issound = false;
    ismusic = false;
}

void SettingPanel::Awake() {
    auto& store = platform::KeyValueStore::Current();
    if (!restored_) {
        restored_ = true;
        // Zero or less means nothing stored; a stored 3 stands for level 2.
        if (int stored = store.GetInt(kQualityKey); stored > 0)
            platform::QualitySettings::SetQualityLevel(stored - 1);
        if (int stored = store.GetInt(kRenderScaleKey); stored > 0)
            platform::QualitySettings::SetRenderScale(float(stored) / 100.0f);
        if (store.GetInt(kSoundOffKey) == 1) {
            issound = true;
            platform::AudioListener::pause = true;
        }
        ismusic = store.GetInt(PrefKeys::MusicOff) == 1;
    }
    // Set without notifying, so that showing the level does not count as a new choice.
    if (auto* s = MySLider.get()) s->SetValueWithoutNotify(float(platform::QualitySettings::GetQualityLevel()));
    ShowState();
}

void SettingPanel::QualityFun() {
    auto* s = MySLider.get();
    if (!s) return;
    const int level = static_cast<int>(s->Value());  // truncates toward zero
    spdlog::info("{}", level);
    platform::QualitySettings::SetQualityLevel(level);
    // The level is read back from the settings, so the store holds what they report rather than
    // the raw slider value.
    platform::KeyValueStore::Current().SetInt(kQualityKey, platform::QualitySettings::GetQualityLevel() + 1);
    ShowState();
}

void SettingPanel::Soundfun() {
    if (!issound) {
        issound = true;
        platform::AudioListener::pause = true;
    } else {
        platform::AudioListener::pause = false;
        issound = false;
    }
    platform::KeyValueStore::Current().SetInt(kSoundOffKey, issound ? 1 : 0);
    ShowState();
}

// MenuMusic reads the stored value, not ismusic, so the write is what starts or stops the music.
void SettingPanel::Musicfun() {
    ismusic = !ismusic;
    platform::KeyValueStore::Current().SetInt(PrefKeys::MusicOff, ismusic ? 1 : 0);
    ShowState();
}

void SettingPanel::KillCamfun() {
    auto& store = platform::KeyValueStore::Current();
    // Only 1 counts as off: a 1 turns to 0, whatever else to 1.
    store.SetInt(PrefKeys::KillCamOff, store.GetInt(PrefKeys::KillCamOff) == 1 ? 0 : 1);
    ShowState();
}

void SettingPanel::Fpsfun() {
    auto& store = platform::KeyValueStore::Current();
    store.SetInt(PrefKeys::ShowFps, store.GetInt(PrefKeys::ShowFps) == 1 ? 0 : 1);
    ShowState();
}

void SettingPanel::KillCamStylefun() {
    if (killCamStyles.empty()) return;
    auto& store = platform::KeyValueStore::Current();
    const int n = static_cast<int>(killCamStyles.size());
    const int style = store.GetInt(PrefKeys::KillCamStyle);
    // With three styles, 0, 1 and 2 go to 1, 2 and 0; a stored -1 or 7 also goes to 0.
    store.SetInt(PrefKeys::KillCamStyle, style >= 0 && style < n - 1 ? style + 1 : 0);
    ShowState();
}

void SettingPanel::RenderScalefun() {
    const int now = static_cast<int>(std::lround(platform::QualitySettings::GetRenderScale() * 100.0f));
    // The next scale under the present one; a stored scale between steps goes to the next one down.
    int next = kRenderScales[0];
    // 100 goes to 70 and 70 to 50; at 50 nothing is smaller, so next keeps 100. A stored 85 goes
    // to 70.
    for (int pct : kRenderScales)
        if (pct < now) {
            next = pct;
            break;
        }
    platform::QualitySettings::SetRenderScale(float(next) / 100.0f);
    platform::KeyValueStore::Current().SetInt(kRenderScaleKey, next);
    ShowState();
}

void SettingPanel::ShowState() {
    if (auto* t = qualityName.get())
        t->SetText(platform::QualitySettings::names()[platform::QualitySettings::GetQualityLevel()]);
    if (auto* t = renderScaleName.get())
        t->SetText("3D view " +
                   std::to_string(std::lround(platform::QualitySettings::GetRenderScale() * 100.0f)) + "%");
    menus::Show(soundOffMark, issound);
    menus::Show(musicOffMark, ismusic);
    const auto& store = platform::KeyValueStore::Current();
    menus::Show(killCamOffMark, store.GetInt(PrefKeys::KillCamOff) == 1);
    // This mark works the other way round from the kill cam's: the key holds 1 while the read-out
    // is on.
    menus::Show(fpsOffMark, store.GetInt(PrefKeys::ShowFps) != 1);
    if (auto* t = killCamStyleName.get(); t && !killCamStyles.empty()) {
        const int style = store.GetInt(PrefKeys::KillCamStyle);
        t->SetText(killCamStyles[style >= 0 && style < static_cast<int>(killCamStyles.size()) ? size_t(style) : 0]);
    }
}

}  // namespace game
