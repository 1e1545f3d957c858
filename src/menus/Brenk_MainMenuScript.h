#pragma once
// The main menu's controller, registered as "_Brenk_MainMenuScript": switches between the main
// buttons, the selection panel, the exit dialog and the privacy view, and opens the store pages.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class Brenk_MainMenuScript : public platform::Behaviour {
public:
    static inline platform::Ref<Brenk_MainMenuScript> instance;
    // The player rig written to "Selection"; nothing changes it.
    static inline int index = 0;
    static inline bool adsalternative = false;

    platform::Ref<platform::GameObject> ExitPanel;
    platform::Ref<platform::GameObject> MainMenuPanel;
    platform::Ref<platform::GameObject> LevelSelection;
    platform::Ref<platform::GameObject> Playbtn, RateBtn, Morebtn, ExitBtn;
    platform::Ref<platform::AudioSource> ButtonClickSound;
    platform::Ref<platform::GameObject> secondmodelock;

    // Store pages the rate and more buttons open.
    std::string rateAddress;
    std::string moreAddress;

    void Awake() override;

    void OnPlayButtonClicked();
    void SelectBtton();
    void Back();
    void OnBackToMain();
    void OnOkay();
    void ChangePlayer();
    void OnOK();
    void OnExit();
    void OnClickYes();
    void OnClickNo();
    void OnClickPrivacy();
    void OnClickCross();
    void OnRateButtonClicked();
    void OnMoreButtonClicked();
    void OnReset();
    void OnClickNewGame();
    void OnClickContinue();
    void LoadTheScene();
    void startScene();

    static void Reflect(platform::TypeBuilder<Brenk_MainMenuScript>& t);

private:
    void Click();
    void ShowMainButtons(bool on);
    bool yesLoadLevel = false;
};

}  // namespace game
