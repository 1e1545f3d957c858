/*
 * Ties each menu component class to the name it is registered under, so that one call makes the
 * whole set known. The core, UI and audio types are registered ahead of the components, whose
 * fields refer to such types as sliders, texts and audio sources. Nothing is kept here; the work
 * lies in the order of the calls and in the exact strings.
 */
#include "menus/MenuTypes.h"

#include "menus/Brenk_MainMenuScript.h"
#include "menus/CameraLookSc.h"
#include "menus/ChaptersMoveAnimation.h"
#include "menus/CoinLabel.h"
#include "menus/GamePlay.h"
#include "menus/Guns_Selection.h"
#include "menus/LevelMarkerAnimation.h"
#include "menus/LevelSelections_brenk.h"
#include "menus/MainMenu.h"
#include "menus/MenuPanel.h"
#include "menus/Options.h"
#include "menus/SceneLink.h"
#include "menus/ControlsPanel.h"
#include "menus/MenuMusic.h"
#include "menus/SettingPanel.h"
#include "menus/brenk_Envoirmentselection.h"
#include "menus/brenk_LevelSelections.h"
#include "menus/brenk_ModeSelections.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/ui/UiTypes.h"

namespace game {

void RegisterMenuTypes() {
    platform::RegisterCoreTypes();
    platform::RegisterUiTypes();
    platform::RegisterAudioTypes();
    using platform::Behaviour;
    platform::RegisterType<brenk_ModeSelections, Behaviour>("brenk_ModeSelections");
    platform::RegisterType<brenk_Envoirmentselection, Behaviour>("brenk_Envoirmentselection");
    // This class and the next differ only in the order of their name's two halves; swapping the
    // strings would bind each name to the other class.
    platform::RegisterType<LevelSelections_brenk, Behaviour>("LevelSelections_brenk");
    platform::RegisterType<brenk_LevelSelections, Behaviour>("brenk_LevelSelections");
    platform::RegisterType<LevelMarkerAnimation, Behaviour>("LevelMarkerAnimation");
    platform::RegisterType<Guns_Selection, Behaviour>("Guns_Selection");
    platform::RegisterType<CameraLookSc, Behaviour>("CameraLookSc");
    // The registered name has a leading underscore that the class name lacks; data that names this
    // component must use the string.
    platform::RegisterType<Brenk_MainMenuScript, Behaviour>("_Brenk_MainMenuScript");
    platform::RegisterType<SettingPanel, Behaviour>("SettingPanel");
    platform::RegisterType<MenuMusic, Behaviour>("MenuMusic");
    platform::RegisterType<ControlsPanel, Behaviour>("ControlsPanel");
    platform::RegisterType<ChaptersMoveAnimation, Behaviour>("ChaptersMoveAnimation");
    platform::RegisterType<MainMenu, Behaviour>("MainMenu");
    platform::RegisterType<GamePlay, Behaviour>("GamePlay");
    platform::RegisterType<Options, Behaviour>("Options");
    platform::RegisterType<MenuPanel, Behaviour>("MenuPanel");
    platform::RegisterType<CoinLabel, Behaviour>("CoinLabel");
    platform::RegisterType<SceneLink, Behaviour>("SceneLink");
}

}  // namespace game
