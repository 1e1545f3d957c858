#pragma once
// The settings: the quality slider over the renderer's quality levels, the 3D view's render scale,
// the sound and music switches, the kill cam and frame-time read-out switches, and the kill-cam
// style. All are kept in the store; quality, sound and music are put back once per run, when the
// first menu opens (the others are read where they act).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

namespace game {

class SettingPanel : public platform::Behaviour {
public:
    // Keys of the stored settings.
    static constexpr std::string_view kQualityKey = "QualityLevel";  // 1 + level; absent: default
    static constexpr std::string_view kSoundOffKey = PrefKeys::SoundOff;  // 1 while sound is off
    static constexpr std::string_view kRenderScaleKey = PrefKeys::RenderScale;  // per cent; absent: 100
    // The render scales the button steps through, in per cent, the full size first. Stretching the
    // view over the screen costs about one textured full-screen pass, so a step just under the full
    // size would cost a software rasterizer more than it saves.
    static constexpr int kRenderScales[] = {100, 70, 50};

    // True while sound is switched off.
    static inline bool issound = false;
    // Flipped by the music switch: true while the menus' music is off (kept in the store).
    static inline bool ismusic = false;

    platform::Ref<platform::Slider> MySLider;
    platform::Ref<platform::Text> qualityName;     // optional: the level's name beside the slider
    platform::Ref<platform::GameObject> soundOffMark;  // optional: shown while sound is off
    platform::Ref<platform::GameObject> musicOffMark;  // optional: shown while the music is off
    platform::Ref<platform::GameObject> killCamOffMark;  // optional: shown while the kill cam is off
    platform::Ref<platform::GameObject> fpsOffMark;      // optional: shown while the read-out is off
    // The kill-cam styles in the order of the gameplay action camera's presets; the stored style
    // is an index into both.
    std::vector<std::string> killCamStyles;
    platform::Ref<platform::Text> killCamStyleName;  // optional: the chosen style's name
    platform::Ref<platform::Text> renderScaleName;   // optional: the 3D view's scale, "3D view 70%"

    void Awake() override;
    void QualityFun();
    void Musicfun();
    void Soundfun();
    void KillCamfun();
    void Fpsfun();
    // Steps to the next kill-cam style, round to the first after the last.
    void KillCamStylefun();
    // Steps the 3D view's render scale down to the next of kRenderScales, round to the full size.
    void RenderScalefun();

    // Forgets that this run has put the stored settings back (tests).
    static void ResetForTests();

    static void Reflect(platform::TypeBuilder<SettingPanel>& t) {
        t.field("MySLider", &SettingPanel::MySLider)
            .field("qualityName", &SettingPanel::qualityName)
            .field("soundOffMark", &SettingPanel::soundOffMark)
            .field("musicOffMark", &SettingPanel::musicOffMark)
            .field("killCamOffMark", &SettingPanel::killCamOffMark)
            .field("fpsOffMark", &SettingPanel::fpsOffMark)
            .field("killCamStyles", &SettingPanel::killCamStyles)
            .field("killCamStyleName", &SettingPanel::killCamStyleName)
            .field("renderScaleName", &SettingPanel::renderScaleName)
            .method("QualityFun", &SettingPanel::QualityFun)
            .method("Musicfun", &SettingPanel::Musicfun)
            .method("Soundfun", &SettingPanel::Soundfun)
            .method("KillCamfun", &SettingPanel::KillCamfun)
            .method("Fpsfun", &SettingPanel::Fpsfun)
            .method("KillCamStylefun", &SettingPanel::KillCamStylefun)
            .method("RenderScalefun", &SettingPanel::RenderScalefun);
    }

private:
    void ShowState();
    static inline bool restored_ = false;
};

}  // namespace game
