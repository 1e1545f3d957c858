/*
 * Handles the main menu's buttons: it switches panels on and off, writes the player's choice and
 * progress to the key-value store, and starts scene loads. The handlers are registered by name in
 * Reflect, and most of them pair a panel change with the click sound. Two of them, SelectBtton and
 * Back, act on the panels of the object that Awake put in the static instance, so they change no
 * panel before an Awake has run. A new game or a continued one reaches the gameplay scene through
 * a delayed call to LoadTheScene.
 */
#include "menus/Brenk_MainMenuScript.h"

#include "menus/MenuCommon.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSpeed.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/UrlOpener.h"
#include "platform/scene/SceneManager.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "state/Scenes.h"

namespace game {

void Brenk_MainMenuScript::Reflect(platform::TypeBuilder<Brenk_MainMenuScript>& t) {
    using C = Brenk_MainMenuScript;
    // The strings are the names by which handlers are found, so renaming a C++ method does not
    // rename its entry. LoadTheScene also appears as a string in the Invoke calls below, and the
    // two must stay the same.
    t.field("ExitPanel", &C::ExitPanel)
        .field("MainMenuPanel", &C::MainMenuPanel)
        .field("LevelSelection", &C::LevelSelection)
        .field("Playbtn", &C::Playbtn)
        .field("RateBtn", &C::RateBtn)
        .field("Morebtn", &C::Morebtn)
        .field("ExitBtn", &C::ExitBtn)
        .field("ButtonClickSound", &C::ButtonClickSound)
        .field("secondmodelock", &C::secondmodelock)
        .field("rateAddress", &C::rateAddress)
        .field("moreAddress", &C::moreAddress)
        .method("OnPlayButtonClicked", &C::OnPlayButtonClicked)
        .method("SelectBtton", &C::SelectBtton)
        .method("Back", &C::Back)
        .method("OnBackToMain", &C::OnBackToMain)
        .method("OnOkay", &C::OnOkay)
        .method("ChangePlayer", &C::ChangePlayer)
        .method("OnOK", &C::OnOK)
        .method("OnExit", &C::OnExit)
        .method("OnClickYes", &C::OnClickYes)
        .method("OnClickNo", &C::OnClickNo)
        .method("OnClickPrivacy", &C::OnClickPrivacy)
        .method("OnClickCross", &C::OnClickCross)
        .method("OnRateButtonClicked", &C::OnRateButtonClicked)
        .method("OnMoreButtonClicked", &C::OnMoreButtonClicked)
        .method("OnReset", &C::OnReset)
        .method("OnClickNewGame", &C::OnClickNewGame)
        .method("OnClickContinue", &C::OnClickContinue)
        .method("LoadTheScene", &C::LoadTheScene)
        .method("startScene", &C::startScene);
}

void Brenk_MainMenuScript::Awake() {
    // World speed is global, so a speed left over from an earlier scene would otherwise carry into
    // the menu.
    platform::WorldSpeed::Reset(1.f);
    // The last menu to awake wins.
    instance = this;
}

void Brenk_MainMenuScript::Click() { menus::Click(ButtonClickSound); }

void Brenk_MainMenuScript::OnPlayButtonClicked() {
    platform::KeyValueStore::Current().SetInt(PrefKeys::Selection, index);
    menus::Show(MainMenuPanel, false);
    menus::Show(LevelSelection, true);
    Click();
}

void Brenk_MainMenuScript::SelectBtton() {
    // The index is this object's own, while the panels below belong to the live menu. It is stored
    // even when there is no live menu.
    platform::KeyValueStore::Current().SetInt(PrefKeys::Selection, index);
    if (auto* live = instance.get()) {
        menus::Show(live->MainMenuPanel, false);
        menus::Show(live->LevelSelection, true);
    }
}

void Brenk_MainMenuScript::Back() {
    if (auto* live = instance.get()) {
        menus::Show(live->MainMenuPanel, true);
        menus::Show(live->LevelSelection, false);
    }
}

void Brenk_MainMenuScript::OnBackToMain() {
    menus::Show(MainMenuPanel, true);
    menus::Show(LevelSelection, false);
    Click();
}

void Brenk_MainMenuScript::OnOkay() {
    menus::Show(MainMenuPanel, true);
    Click();
}

void Brenk_MainMenuScript::ChangePlayer() {
    menus::Show(MainMenuPanel, false);
    Click();
}

void Brenk_MainMenuScript::OnOK() {
    // The flag is static, so it outlasts this menu until something sets it back.
    platform::AudioListener::pause = true;
    menus::Show(LevelSelection, false);
    Click();
}

void Brenk_MainMenuScript::OnExit() {
    Click();
    menus::Show(ExitPanel, true);
}

void Brenk_MainMenuScript::OnClickYes() {
    Click();
    platform::Application::Quit();
}

void Brenk_MainMenuScript::OnClickNo() {
    Click();
    menus::Show(ExitPanel, false);
}

// The privacy handler passes false and the cross handler true, so the four buttons always change
// together.
void Brenk_MainMenuScript::ShowMainButtons(bool on) {
    menus::Show(RateBtn, on);
    menus::Show(Morebtn, on);
    menus::Show(ExitBtn, on);
    menus::Show(Playbtn, on);
}

void Brenk_MainMenuScript::OnClickPrivacy() {
    Click();
    ShowMainButtons(false);
}

void Brenk_MainMenuScript::OnClickCross() {
    Click();
    ShowMainButtons(true);
}

void Brenk_MainMenuScript::OnRateButtonClicked() {
    Click();
    // An empty address still gives the click sound but opens nothing.
    if (!rateAddress.empty()) platform::UrlOpener::Open(rateAddress);
}

void Brenk_MainMenuScript::OnMoreButtonClicked() {
    Click();
    if (!moreAddress.empty()) platform::UrlOpener::Open(moreAddress);
}

void Brenk_MainMenuScript::OnReset() {
    // The mission is held twice, in the store and in CurrLevelIndex, and both go to 0 together so
    // that they agree.
    platform::KeyValueStore::Current().SetInt(PrefKeys::CurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
    Click();
}

void Brenk_MainMenuScript::OnClickNewGame() {
    platform::KeyValueStore::Current().SetInt(PrefKeys::CurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
    Click();
    // The load comes 15 seconds after the press, with progress already reset by then.
    Invoke("LoadTheScene", 15.f);
}

void Brenk_MainMenuScript::OnClickContinue() {
    // Unlike a new game, this leaves the stored mission and CurrLevelIndex as they are, and waits
    // 10 seconds.
    Invoke("LoadTheScene", 10.f);
    Click();
}

void Brenk_MainMenuScript::LoadTheScene() { platform::SceneManager::LoadScene(std::string("_PZ_GamePlay")); }

void Brenk_MainMenuScript::startScene() { platform::SceneManager::LoadScene(Scenes::GunShopIndex); }

}  // namespace game
