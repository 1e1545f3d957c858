#include "hud/brenk_GamePlay_UI_Handler.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "damage/DamageManager.h"
#include "platform/ai/AnimalAI.h"
#include "platform/assets/SceneAssetLoaders.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSpeed.h"
#include "platform/device/KeyValueStore.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "state/PlayerSettings.h"
#include "state/Levels.h"
#include "state/Scenes.h"
#include "level/ObjectiveHandler.h"
#include "level/brenk_Game_Controller.h"
#include "menus/Guns_Selection.h"
#include "weapon/AS_Bullet.h"
#include "weapon/Gun.h"
#include "weapon/bulletRayHit.h"
#include "weapon/follow.h"

namespace game {

namespace {

using platform::Time;

// An empty reference is skipped, so a scene may leave out a panel or label without a check at the
// call.
void Show(const platform::Ref<platform::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void ReleaseUnreferencedAssets() { platform::DefaultAssetCache::Get().ReleaseUnreferenced(); }

// Gives null for an index outside the list, negative ones included. The pointer leads into the
// vector itself, so it must not be kept across a change of the list.
template <class T>
const T* At(const std::vector<T>& v, int k) {
    return k >= 0 && k < static_cast<int>(v.size()) ? &v[static_cast<size_t>(k)] : nullptr;
}

// The rifle chosen in the shop.
int ChosenRifle() { return Guns_Selection::g_no; }

// Raises a progress key when the level just won is the highest reached.
void RaiseProgress(std::string_view key, const char* logText) {
    // The key goes up by one per call, and only if the level index is at least the stored value:
    // winning level 5 with 5 stored writes 6, while winning level 3 leaves it alone. A second call
    // for level 5 finds 6 and changes nothing.
    auto& store = platform::KeyValueStore::Current();
    const std::string k(key);
    const int reached = store.GetInt(k);
    if (GlobalScripts::CurrLevelIndex >= reached) {
        store.SetInt(k, reached + 1);
        spdlog::info("{}{}", logText, store.GetInt(k));
    }
}

}  // namespace

void brenk_GamePlay_UI_Handler::Awake() {
    instance = this;
    ShowAds = false;
    Show(UICanvas, true);
    // The organ flags are facts about this level: an organ struck in the level played
    // before must not count here (a heart from level 29 would spoil level 28's brain check).
    bulletRayHit::lung_s = bulletRayHit::Heart_s = bulletRayHit::brain_s = false;
    // A new level starts clean, however the last one was left: no kills, no shot being rated.
    DamageManager::KilledAnimal = 0;
    bulletRayHit::Bullet_hitted = false;
    follow::followChk = false;

    int rifle = ChosenRifle();
    if (!GunsModel.empty() && !At(GunsModel, rifle)) {
        // Better the first rifle than a rig with none.
        spdlog::error("brenk_GamePlay_UI_Handler: no rifle model {}; showing rifle 0", rifle);
        rifle = 0;
    }
    for (size_t k = 0; k < GunsModel.size(); ++k) {
        Show(GunsModel[k], false);
        if (k < GunsBolt.size()) Show(GunsBolt[k], false);
    }
    if (auto* m = At(GunsModel, rifle)) Show(*m, true);
    if (auto* b = At(GunsBolt, rifle)) Show(*b, true);
    for (auto& d : DummyGuns) Show(d, false);
    if (auto* d = At(DummyGuns, rifle)) Show(*d, true);
}

int brenk_GamePlay_UI_Handler::LevelCoins() const {
    return std::max(0, platform::KeyValueStore::Current().GetInt(std::string(PrefKeys::Coins)) - coinsAtStart_);
}

void brenk_GamePlay_UI_Handler::Start() {
    coinsAtStart_ = platform::KeyValueStore::Current().GetInt(std::string(PrefKeys::Coins));
    ReleaseUnreferencedAssets();
    Show(ObjectivePanel, true);
    LetAnimalsHunt(false);
    Show(UICanvas, true);
    if (GlobalScripts::CurrLevelIndex > Levels::kLastHunting) index = GlobalScripts::CurrLevelIndex - Levels::kHybrid;
    // A mission counts its kills on its objective's own counter; a second one would only disagree.
    if (GlobalScripts::CurrLevelIndex > Levels::kHybrid && HuntedAnimal)
        if (platform::Transform* counter = HuntedAnimal->transform()->parent();
            counter && (!UICanvas || counter != UICanvas->transform()))
            counter->gameObject()->SetActive(false);
}

void brenk_GamePlay_UI_Handler::Update() {
    if (HuntedAnimal) {
        const int target = KillTarget();
        HuntedAnimal->text = std::to_string(DamageManager::KilledAnimal) + "/" + (target >= 0 ? std::to_string(target) : "?");
    }
    if (loading) {
        platform::AudioListener::pause = true;
        if (loadingimage) {
            loadingimage->fillAmount += Time::deltaTime * kLoadingFillPerSecond;
            if (loadingimage->fillAmount >= 1.f) {
                loading = false;
                StartCoroutine(Loading_off());
            }
        } else {
            // Without a bar the restart still happens after the bar's time.
            loading = false;
            StartCoroutine(Loading_off());
        }
    }
    // Animals placed or spawned while the objective is up wait too.
    if (Shown(ObjectivePanel)) LetAnimalsHunt(false);
    ShowCounters();
    // Nothing of the hunt shows through a panel.
    if (PanelShown() && Shown(hitText)) text_off();
    DesktopControls();
}

void brenk_GamePlay_UI_Handler::DesktopControls() {
    using platform::Cursor;
    using platform::CursorLockMode;
    using platform::Input;
    using platform::KeyCode;
    // Esc is the menu key and always pauses; the pause key (P, Start) is the player's to rebind. A
    // mouse button bound to it pauses only while the view holds the pointer: on a panel its clicks
    // are the panel's (else every click on the pause panel would resume, and Home could not be hit).
    const KeyCode pauseKey = PlayerSettings::Key(PlayerSettings::Action::Pause);
    const bool mousePause = pauseKey >= KeyCode::Mouse0 && pauseKey <= KeyCode::Mouse4;
    const bool captured = Cursor::lockState == CursorLockMode::Locked;
    if (Input::GetKeyDown(KeyCode::Escape) || (Input::GetButtonDown("Pause") && (captured || !mousePause))) {
        if (paused_) OnTapResume();
        else if (GlobalScripts::GameStarted && !GlobalScripts::timeOver && !Shown(failedPanel)) OnTapPause();
    }
    // Another window took the focus mid-hunt: pause, as the player is not here to play.
    if (!platform::InputSystem::windowFocused() && GlobalScripts::GameStarted && !GlobalScripts::timeOver &&
        !PanelShown())
        OnTapPause();
    const bool waiting = PanelShown();
    Cursor::visible = waiting;
    Cursor::lockState = waiting ? CursorLockMode::None : CursorLockMode::Locked;
}

// A new panel with buttons has to be added here, or the cursor stays hidden and locked while it is
// up.
bool brenk_GamePlay_UI_Handler::PanelShown() const {
    return Shown(ObjectivePanel) || Shown(pausedPanel) || Shown(failedPanel) || Shown(successPanel) ||
           Shown(GoodJobPanel) || Shown(loadingPanel) || Shown(MissionCompletePanel);
}

// Every level, missions included, wins by its own entry: the one its counter and its objective text
// show. A mission reading a hunting level's entry would demand a number no text names.
int brenk_GamePlay_UI_Handler::KillTarget() const {
    const int* k = At(kills, GlobalScripts::CurrLevelIndex);
    return k ? *k : -1;
}

void brenk_GamePlay_UI_Handler::OnObjectiveOk() {
    GlobalScripts::GameStarted = true;
    GlobalScripts::timeOver = false;
    Show(ObjectivePanel, false);
    LetAnimalsHunt(true);
}

void brenk_GamePlay_UI_Handler::LetAnimalsHunt(bool on) {
    // Sleeping ones too: an animal put away during the objective must not wake up harmless.
    for (const auto& go : platform::Engine::Current()->objects())
        for (platform::AnimalAI* ai : go->GetComponents<platform::AnimalAI>()) ai->huntsHunter = on;
}

void brenk_GamePlay_UI_Handler::Complete_level() {
    const int level = GlobalScripts::CurrLevelIndex;
    const int target = KillTarget();
    if (target < 0) {
        spdlog::error("brenk_GamePlay_UI_Handler: kills has no entry for level {}", level);
        return;
    }
    if (DamageManager::KilledAnimal < target) return;
    // A level ends once: a second kill of the same frame, or one during the reveal, is only a kill.
    if (ended_) return;
    ended_ = true;
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = true;

    if (level <= Levels::kHybrid) {
        if (GoodJobText) GoodJobText->gameObject()->SetActive(true);
        StartCoroutine(success_delay());
        Invoke("Lev_Com_Wait", kCompleteDelay);
        completionDue = true;
        return;
    }
    Invoke("Lev_Com_Wait", kCompleteDelay);
    completionDue = true;
    // The organ levels also ask for the right organ.
    const bool lung = bulletRayHit::lung_s, heart = bulletRayHit::Heart_s, brain = bulletRayHit::brain_s;
    auto failZone = [this] {
        Invoke("Lev_Fail_Text", kFailTextDelay);
        Invoke("Lev_Fail_Wait", kFailDelay);
    };
    if (index == 12) {
        if (lung) Invoke("Lev_Com_Wait", kCompleteDelay);
        else failZone();
    }
    if (index == 13) {
        if (brain && !lung && !heart) Invoke("Lev_Com_Wait", kCompleteDelay);
        else if (!brain) failZone();
    }
    if (index == 14) {
        if (heart) Invoke("Lev_Com_Wait", kCompleteDelay);
        else failZone();
    }
    // Scheduled last, so a failure due at the same moment has run before it.
    Invoke("Mission_Completed", kCompleteDelay);
}

platform::Coroutine brenk_GamePlay_UI_Handler::success_delay() {
    Show(GoodJobPanel, true);
    if (YouHit_Target) YouHit_Target->Play();
    for (char c : story) {
        if (GoodJobText) GoodJobText->text += c;
        ++i;
        co_await platform::WaitForSecondsRealtime(kRevealSeconds);
    }
    if (i != static_cast<int>(story.size())) co_return;
    if (YouHit_Target) YouHit_Target->Stop();
    if (GoodJobText) {
        GoodJobText->gameObject()->SetActive(false);
        GoodJobText->text.clear();
    }
    Show(GoodJobPanel, false);
    // The reveal runs on real time, the win's delay on game time: under a camera's slow motion the
    // panel may come first, and it comes with the win (its speed and its unlock), not before it.
    CompleteIfDue();
    Show(successPanel, true);
}

void brenk_GamePlay_UI_Handler::Lev_Com_Wait() { Level_Completed(); }

void brenk_GamePlay_UI_Handler::Level_Completed() {
    completionDue = false;
    platform::WorldSpeed::Hold(kWonTimeScale);
    if (brenk_Game_Controller::Forest) RaiseProgress(PrefKeys::Unlocked, "unlocked level");
    else RaiseProgress(PrefKeys::Unlocked1, "unlocked level1");
    platform::KeyValueStore::Current().SetInt(std::string(PrefKeys::Pressed), 1);
}

void brenk_GamePlay_UI_Handler::Level_Failed() {
    ended_ = true;
    // The failed panel takes over from the pause panel; it is not paused any more.
    if (paused_) {
        paused_ = false;
        Show(pausedPanel, false);
    }
    platform::WorldSpeed::Hold(kFailedTimeScale);
    ReleaseUnreferencedAssets();
    // The clock's own "TIME UP" would show through the panel; the panel says it instead.
    if (Shown(timeUpText)) {
        Show(timeUpText, false);
        if (failedTitle) failedTitle->SetText(kTimeUpTitle);
    }
    Show(failedPanel, true);
}

void brenk_GamePlay_UI_Handler::Player_Killed(const std::string& cause) {
    spdlog::info("Player killed by {}", cause);
    if (failedTitle) failedTitle->SetText(kKilledTitle);
    const bool vowel = !cause.empty() && std::string_view("aeiou").find(cause.front()) != std::string_view::npos;
    if (failedSubtitle) failedSubtitle->SetText((vowel ? "Killed by an " : "Killed by a ") + cause);
    // A shot's rating must not hang over the death panel either.
    text_off();
    Level_Failed();
}

void brenk_GamePlay_UI_Handler::Lev_Fail_Text() {
    Show(CrossHair_Image, false);
    if (failedText) {
        failedText->gameObject()->SetActive(true);
        failedText->text = kZoneMissText;
    }
}

// The message goes once the failed panel has taken its place.
void brenk_GamePlay_UI_Handler::Lev_Fail_Wait() {
    spdlog::info("fail2");
    Level_Failed();
    if (failedText) failedText->gameObject()->SetActive(false);
}

void brenk_GamePlay_UI_Handler::Mission_Completed() {
    if (Shown(failedPanel)) return;
    Show(MissionCompletePanel, true);
}

// Pause and resume are one operation each, whether the button, Esc or a controller asks: a
// second pause changes nothing, and resume gives back exactly what pause stopped.
void brenk_GamePlay_UI_Handler::OnTapPause() {
    if (paused_ || ended_) return;
    paused_ = true;
    startedBeforePause_ = GlobalScripts::GameStarted;
    GlobalScripts::GameStarted = false;
    platform::WorldSpeed::Hold(kPausedTimeScale);
    Show(pausedPanel, true);
    if (ObjectiveHandler* objectives = ObjectiveHandler::instance.get()) objectives->Pauseenemies();
    ReleaseUnreferencedAssets();
}

void brenk_GamePlay_UI_Handler::OnTapResume() {
    if (!paused_) return;
    paused_ = false;
    GlobalScripts::GameStarted = startedBeforePause_;
    Show(pausedPanel, false);
    if (ObjectiveHandler* objectives = ObjectiveHandler::instance.get()) objectives->Resumeenemies();
    platform::WorldSpeed::Release();
}

void brenk_GamePlay_UI_Handler::EndLevelHere() {
    ended_ = true;
    paused_ = false;
    GlobalScripts::GameStarted = false;
    // Nothing of this level may land in the next: the shot in flight (with the damage it would
    // deal) and every delayed step of the level's end.
    for (AS_Bullet* bullet : platform::FindObjectsOfType<AS_Bullet>()) {
        bullet->gameObject()->SetActive(false);
        platform::Destroy(bullet->gameObject());
    }
    CancelInvoke();
    completionDue = false;
    platform::WorldSpeed::Reset(1.f);
}

void brenk_GamePlay_UI_Handler::CompleteIfDue() {
    if (!completionDue) return;
    // Without the cancel the scheduled call would complete the level a second time.
    CancelInvoke("Lev_Com_Wait");
    Level_Completed();
}

void brenk_GamePlay_UI_Handler::LeaveTo(const std::string& scene) {
    ReleaseUnreferencedAssets();
    EndLevelHere();
    DamageManager::KilledAnimal = 0;
    platform::SceneManager::LoadScene(scene);
}

void brenk_GamePlay_UI_Handler::OnTapNext() {
    CompleteIfDue();  // before the index moves on: it decides the unlock
    // Below kHybrid the index moves on and the player returns to the level selection; from kHybrid
    // up it stays and the main menu loads.
    if (GlobalScripts::CurrLevelIndex < Levels::kHybrid) {
        GlobalScripts::CurrLevelIndex += 1;
        LeaveTo(std::string(Scenes::LevelSelections));
    } else {
        LeaveTo(std::string(Scenes::MainMenu));
    }
}

void brenk_GamePlay_UI_Handler::OnTapRestart() {
    CompleteIfDue();
    ReleaseUnreferencedAssets();
    EndLevelHere();
    // The loading panel holds normal speed until the level reloads: a camera still easing its
    // slow motion asks in vain.
    platform::WorldSpeed::Hold(1.f);
    if (Shown(successPanel) || Shown(failedPanel) || Shown(pausedPanel)) {
        Show(successPanel, false);
        Show(failedPanel, false);
        Show(pausedPanel, false);
        Show(loadingPanel, true);
    }
    loading = true;
    DamageManager::KilledAnimal = 0;
}

// Undoes what the bar changed, the sound pause included, and then loads the active scene again by
// name.
platform::Coroutine brenk_GamePlay_UI_Handler::Loading_off() {
    co_await platform::WaitForSeconds(0.5);
    if (loadingimage) loadingimage->fillAmount = 0.f;
    loading = false;
    platform::AudioListener::pause = false;
    Show(loadingPanel, false);
    platform::SceneManager::LoadScene(platform::SceneManager::GetActiveScene().name);
}

// Restarts at once, without the loading bar that OnTapRestart goes through.
void brenk_GamePlay_UI_Handler::OnTapRestart_Success() {
    CompleteIfDue();
    LeaveTo(platform::SceneManager::GetActiveScene().name);
}

void brenk_GamePlay_UI_Handler::OnTapHome() {
    CompleteIfDue();
    LeaveTo(std::string(Scenes::MainMenu));
}

void brenk_GamePlay_UI_Handler::hitText_Off() { Invoke("text_off", kRatingSeconds); }

void brenk_GamePlay_UI_Handler::text_off() {
    Show(hitText, false);
    Show(ScoreText, false);
}

void brenk_GamePlay_UI_Handler::SetKillLine(const std::string& line) {
    // The coins row is part of the one line now; its own label stays hidden.
    Show(ScoreText, false);
    if (!hitText) return;
    if (auto* label = hitText->GetComponent<platform::Text>()) label->SetText(line);
    Show(hitText, true);
}

void brenk_GamePlay_UI_Handler::ShowRating(const std::string& rating, const std::string& coins) {
    killLine_ = rating + "  " + coins;
    SetKillLine(killLine_);
    // The line stays its full time, whatever line it replaced.
    CancelInvoke("text_off");
    hitText_Off();
}

void brenk_GamePlay_UI_Handler::ShowDistanceScore(float metres, int points) {
    const std::string score = std::to_string(static_cast<long long>(std::floor(metres))) + " M  +" + std::to_string(points);
    // A kill the rating did not see (no follow shot) still gets its line.
    SetKillLine(Shown(hitText) && !killLine_.empty() ? killLine_ + "  " + score : score);
    killLine_.clear();
    CancelInvoke("text_off");
    hitText_Off();
}

std::string brenk_GamePlay_UI_Handler::AmmoReading(int loaded, int reserve, bool infinite, bool reloading) {
    if (reloading) return kReloadingText;
    return "AMMO " + std::to_string(loaded) + " | " + (infinite ? std::string("\u221e") : std::to_string(reserve));
}

void brenk_GamePlay_UI_Handler::ShowCounters() {
    if (coinsText) coinsText->SetText("$" + std::to_string(platform::KeyValueStore::Current().GetInt(std::string(PrefKeys::Coins))));
    if (!ammoText) return;
    const Gun* gun = Gun::instance.get();
    ammoText->gameObject()->SetActive(gun != nullptr);
    if (!gun) return;
    const bool reloading = gun->gunState == Gun::ReloadRequested || gun->gunState == Gun::Reloading;
    ammoText->SetText(AmmoReading(gun->RoundsLoaded(), gun->AmmoPack, gun->InfinityAmmo, reloading));
}

void brenk_GamePlay_UI_Handler::Reflect(platform::TypeBuilder<brenk_GamePlay_UI_Handler>& t) {
    using C = brenk_GamePlay_UI_Handler;
    t.field("successPanel", &C::successPanel)
        .field("failedPanel", &C::failedPanel)
        .field("pausedPanel", &C::pausedPanel)
        .field("loadingPanel", &C::loadingPanel)
        .field("loadingPanel1", &C::loadingPanel1)
        .field("timeUpText", &C::timeUpText)
        .field("BloodImage", &C::BloodImage)
        .field("UICanvas", &C::UICanvas)
        .field("ObjectivePanel", &C::ObjectivePanel)
        .field("GunsModel", &C::GunsModel)
        .field("DummyGuns", &C::DummyGuns)
        .field("GunsBolt", &C::GunsBolt)
        .field("hitText", &C::hitText)
        .field("ScoreText", &C::ScoreText)
        .field("HuntedAnimal", &C::HuntedAnimal)
        .field("Distance", &C::Distance)
        .field("loadingimage", &C::loadingimage)
        .field("kills", &C::kills)
        .field("ObjectiveText", &C::ObjectiveText)
        .field("failedText", &C::failedText)
        .field("story", &C::story)
        .field("GoodJobText", &C::GoodJobText)
        .field("GoodJobPanel", &C::GoodJobPanel)
        .field("CrossHair_Image", &C::CrossHair_Image)
        .field("YouHit_Target", &C::YouHit_Target)
        .field("MissionCompletePanel", &C::MissionCompletePanel)
        .field("failedTitle", &C::failedTitle)
        .field("failedSubtitle", &C::failedSubtitle)
        .field("coinsText", &C::coinsText)
        .field("ammoText", &C::ammoText)
        .method("OnObjectiveOk", &C::OnObjectiveOk)
        .method("Complete_level", &C::Complete_level)
        .method("Level_Failed", &C::Level_Failed)
        .method("Level_Completed", &C::Level_Completed)
        .method("Lev_Com_Wait", &C::Lev_Com_Wait)
        .method("Lev_Fail_Text", &C::Lev_Fail_Text)
        .method("Lev_Fail_Wait", &C::Lev_Fail_Wait)
        .method("Mission_Completed", &C::Mission_Completed)
        .method("OnTapPause", &C::OnTapPause)
        .method("OnTapResume", &C::OnTapResume)
        .method("OnTapNext", &C::OnTapNext)
        .method("OnTapRestart", &C::OnTapRestart)
        .method("OnTapRestart_Success", &C::OnTapRestart_Success)
        .method("OnTapHome", &C::OnTapHome)
        .method("hitText_Off", &C::hitText_Off)
        .method("text_off", &C::text_off);
}

}  // namespace game
