#pragma once
// The in-level screen: the objective panel, the kill counter, the pause panel,
// and the three ways a level ends (won, failed, left by next/restart/home).
// It runs the win check on every animal death, raises the saved progress of
// the environment and switches the time scale for pause, win and failure.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class brenk_GamePlay_UI_Handler : public platform::Behaviour {
public:
    using GameObjectRef = platform::Ref<platform::GameObject>;

    static inline platform::Ref<brenk_GamePlay_UI_Handler> instance;
    static inline bool AnimalDected = false;  // not used
    // How long a shot's rating stays on screen.
    static constexpr float kRatingSeconds = 2.5f;

    static constexpr float kPausedTimeScale = 0.001f;
    static constexpr float kWonTimeScale = 0.001f;
    static constexpr float kFailedTimeScale = 0.0001f;
    static constexpr float kCompleteDelay = 3.f;
    static constexpr float kFailTextDelay = 1.5f;
    static constexpr float kFailDelay = 3.f;
    static constexpr float kRevealSeconds = 0.125f;  // per story character, real time
    static constexpr float kLoadingFillPerSecond = 0.125f;
    static constexpr const char* kZoneMissText = "Sorry You Failed to Shoot the Target Point";

    GameObjectRef successPanel, failedPanel, pausedPanel;
    GameObjectRef loadingPanel;
    GameObjectRef loadingPanel1, timeUpText;  // not used here
    GameObjectRef BloodImage;
    GameObjectRef UICanvas;
    GameObjectRef ObjectivePanel;
    std::vector<GameObjectRef> GunsModel, DummyGuns, GunsBolt;
    GameObjectRef hitText;
    GameObjectRef ScoreText;
    platform::Ref<platform::Text> HuntedAnimal;
    platform::Ref<platform::Text> Distance;  // not used here
    platform::Ref<platform::Image> loadingimage;
    std::vector<int> kills;                  // kill target per level index
    platform::Ref<platform::Text> ObjectiveText;  // not used here
    platform::Ref<platform::Text> failedText;
    std::string story;
    platform::Ref<platform::Text> GoodJobText;
    GameObjectRef GoodJobPanel;
    GameObjectRef CrossHair_Image;
    platform::Ref<platform::AudioSource> YouHit_Target;
    // The end screen of the mission levels (16 and up), which have no story reveal.
    GameObjectRef MissionCompletePanel;
    // The failed panel's lines: they say how the level was lost (time, or what killed the hunter).
    platform::Ref<platform::Text> failedTitle, failedSubtitle;
    // The coins saved so far and the rifle's rounds, kept true every frame.
    platform::Ref<platform::Text> coinsText, ammoText;

    static constexpr const char* kKilledTitle = "YOU WERE KILLED";
    static constexpr const char* kTimeUpTitle = "TIME UP";
    static constexpr const char* kReloadingText = "RELOADING";

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnObjectiveOk();
    void Complete_level();
    void Level_Failed();
    // The hunter died: the failed panel names the killer ("lion").
    void Player_Killed(const std::string& cause);
    void Level_Completed();
    void Lev_Com_Wait();
    void Lev_Fail_Text();
    void Lev_Fail_Wait();
    // Shows the mission end screen unless the level failed meanwhile.
    void Mission_Completed();
    platform::Coroutine success_delay();
    void OnTapPause();
    void OnTapResume();
    void OnTapNext();
    void OnTapRestart();
    void OnTapRestart_Success();
    void OnTapHome();
    platform::Coroutine Loading_off();
    // Hides the rating labels kRatingSeconds later.
    void hitText_Off();
    void text_off();
    // The one kill line: a new shot's rating and coins replace the last line; the kill's distance
    // score joins the line it belongs to.
    void ShowRating(const std::string& rating, const std::string& coins);
    void ShowDistanceScore(float metres, int points);
    bool killLineShown() const { return Shown(hitText); }
    // The rounds as the HUD shows them: "AMMO 5 | 90", "AMMO 5 | ∞", or kReloadingText.
    static std::string AmmoReading(int loaded, int reserve, bool infinite, bool reloading);

    // The kill target of the running level (the entry the win check reads), or -1.
    int KillTarget() const;
    // Characters of the story revealed so far in this scene.
    int revealed() const { return i; }
    bool isLoading() const { return loading; }
    // Coins this level has paid so far (ratings, videos), from the saved "Coins".
    int LevelCoins() const;
    // A panel that waits for the player is up (objective, pause, the level's end, loading).
    bool PanelShown() const;
    // The level has ended (won, failed or left): no second end starts.
    bool LevelEnded() const { return ended_; }
    bool paused() const { return paused_; }

    static void Reflect(platform::TypeBuilder<brenk_GamePlay_UI_Handler>& t);

private:
    void LeaveTo(const std::string& scene);
    // Leaving a level ends it: the shot in flight and the level's delayed steps go with it.
    void EndLevelHere();
    // A level-end button pressed after a win but before the completion ran runs it first,
    // so the unlock is never lost.
    void CompleteIfDue();
    bool Shown(const GameObjectRef& go) const { return go && go->activeSelf(); }
    // Esc pauses and resumes; the cursor is free while a panel waits for a click.
    void DesktopControls();
    // Until the objective is read and confirmed the animals leave the hunter alone: no one can
    // shoot back from behind the panel.
    static void LetAnimalsHunt(bool on);
    void ShowCounters();
    void SetKillLine(const std::string& line);
    std::string killLine_;  // rating and coins of the last shot
    int coinsAtStart_ = 0;

    bool loading = false;
    bool completionDue = false;  // a win scheduled Lev_Com_Wait that has not run yet
    bool ended_ = false;
    bool paused_ = false;
    bool startedBeforePause_ = false;
    int index = 0;
    bool ShowAds = false;
    int i = 0;
};

}  // namespace game
