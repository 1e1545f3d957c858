/*
 * Branches once, in Start, on the stored consent value: either the splash runs with its timed
 * wait, or the two consent pictures load and their panels wait for the buttons. Each picture comes
 * in through its own LoadPicture coroutine, so the code must not count on the order in which they
 * finish. The buttons swap the panels and store the answer; a tap, the timer and the OK button all
 * leave through MoveOn, where leaving_ lets a single scene load through.
 */
#include "services/AdsConsentFirstController.h"

#include <spdlog/spdlog.h>

#include <memory>

#include "platform/assets/ImageDecoder.h"
#include "platform/assets/SpriteData.h"
#include "platform/core/GameObject.h"
#include "platform/device/Application.h"
#include "platform/device/FileRequest.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/UrlOpener.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/ui/Image.h"
#include "services/StartupPicture.h"
#include "state/Keys.h"

namespace game {

using platform::KeyValueStore;

namespace {

// Read from the store on each call, so a picture that finishes loading after the player answered
// sees the new value.
int Consent() { return KeyValueStore::Current().GetInt(PrefKeys::ConsentAd); }

// A reference that yields no object is skipped, so a panel left unset in the scene does no harm.
void SetActive(const platform::Ref<platform::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

// Looks for presses that begin in this frame; a finger still resting on the screen from earlier
// does not skip the splash.
bool PressedThisFrame() {
    using platform::Input;
    if (Input::anyKeyDown()) return true;
    for (int b = 0; b < 3; ++b)
        if (Input::GetMouseButtonDown(b)) return true;
    for (const auto& t : Input::touches())
        if (t.phase == platform::TouchPhase::Began) return true;
    return false;
}

}  // namespace

void AdsConsentFirstController::Start() {
    // Anything but 0 counts as consent given.
    if (Consent() != 0) {
        SetActive(consentad_untickpanel, false);
        StartCoroutine(LoadPicture(kSplashFile, UserSplash));
        StartCoroutine(SplashWait());
        return;
    }
    // Loaded while still hidden, so the picture can be ready when On_consentokbutton shows the
    // splash.
    StartCoroutine(LoadPicture(kSplashFile, UserSplash));
    SetActive(UserSplash, false);
    StartCoroutine(LoadPicture(kConsentFile1, consentad_untickpanel));
    StartCoroutine(LoadPicture(kConsentFile2, consenttad_tickpanel));
}

void AdsConsentFirstController::Update() {
    // Players tap a splash to get past it; the wait stays for a device left alone.
    if (splashWaiting_ && !leaving_ && PressedThisFrame()) MoveOn();
}

// Both parameters are taken by value: the coroutine outlives the caller's statement, and
// references could dangle after the first wait.
platform::Coroutine AdsConsentFirstController::LoadPicture(std::string fileName,
                                                           platform::Ref<platform::GameObject> target) {
    const std::string prefix = KeyValueStore::Current().GetString(PrefKeys::GameId);
    std::string error;
    auto address = StartupPicture::SafeAddress(platform::Application::StreamingAssetsPath(), prefix, fileName, error);
    if (!address) {
        spdlog::warn("filenotfound{}", error);
        PictureMissing(fileName);
        co_return;
    }
    (fileName == kConsentFile1 ? imagePath1 : imagePath2) = *address;

    auto request = std::make_shared<platform::FileRequest>(*address);
    while (!request->IsDone()) co_await platform::NextFrame{};
    if (!request->Error().empty()) {
        spdlog::warn("filenotfound{}", request->Error());
        PictureMissing(fileName);
        co_return;
    }
    auto texture = std::make_shared<platform::TextureData>();
    std::string reason;
    const auto& bytes = request->Bytes();
    if (!platform::ImageDecoder::DecodeRgba(bytes.data(), bytes.size(), texture.get(), &reason)) {
        spdlog::warn("Start-up picture {} cannot be shown: {}", fileName, reason);
        PictureMissing(fileName);
        co_return;
    }
    // Looked up only after the wait, because the target may have gone while the file was being
    // read.
    auto* image = target ? target->GetComponent<platform::Image>() : nullptr;
    if (!image) {
        PictureMissing(fileName);
        co_return;
    }
    image->SetEnabled(true);
    auto sprite = std::make_shared<platform::SpriteData>();
    sprite->texture = texture;
    // The sprite covers the whole texture: a 1024 by 512 picture gives the rect (0, 0, 1024, 512).
    sprite->rect = {0.f, 0.f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    sprite->pivot = {0.5f, 0.5f};
    image->sprite = platform::Asset<platform::SpriteData>{sprite, *address};
    // Consent is checked again since it may have been given during the load. The ticked panel is
    // not shown from here; it waits for On_tickbutton.
    if (fileName == kConsentFile1 && Consent() == 0) SetActive(consentad_untickpanel, true);
}

// Reached from each failure exit of LoadPicture; a missing splash or ticked picture changes
// nothing here.
void AdsConsentFirstController::PictureMissing(const std::string& fileName) {
    // Nothing on this screen times out without consent: the unticked panel shows as the scene
    // has it, so the player can still tick and accept.
    if (fileName == kConsentFile1 && Consent() == 0 && !leaving_) SetActive(consentad_untickpanel, true);
}

platform::Coroutine AdsConsentFirstController::SplashWait() {
    // Set before the wait, since Update ignores presses until this is true.
    splashWaiting_ = true;
    co_await platform::WaitForSeconds(kSplashSeconds);
    MoveOn();
}

void AdsConsentFirstController::MoveOn() {
    // The timer can still fire after a tap has moved on; without this check the next scene would
    // be requested twice.
    if (leaving_) return;
    leaving_ = true;
    platform::SceneManager::LoadScene(kNextBuildIndex);
}

void AdsConsentFirstController::On_tickbutton() {
    SetActive(consenttad_tickpanel, true);
    SetActive(consentad_untickpanel, false);
}

void AdsConsentFirstController::On_Untickbutton() {
    SetActive(consenttad_tickpanel, false);
    SetActive(consentad_untickpanel, true);
}

void AdsConsentFirstController::On_consentokbutton() {
    // Consent is the tick: OK on the unticked panel goes on without it (asked again next start,
    // or given later in the privacy panel).
    const bool ticked = consenttad_tickpanel && consenttad_tickpanel->activeSelf();
    // The tick was read above, before this point: once the panels are hidden, activeSelf would
    // give false and the consent would be lost.
    SetActive(UserSplash, true);
    SetActive(consentad_untickpanel, false);
    SetActive(consenttad_tickpanel, false);
    if (ticked) On_consentokMainbutton();
    StartCoroutine(SplashWait());
    MoveOn();
}

// QuillHandler::Start reads the same key, so this value also decides whether analytics starts.
void AdsConsentFirstController::On_consentokMainbutton() { KeyValueStore::Current().SetInt(PrefKeys::ConsentAd, 1); }

// Back at 0, the next run of Start shows the consent panels again.
void AdsConsentFirstController::On_withdraw() {
    KeyValueStore::Current().SetInt(PrefKeys::ConsentAd, 0);
    // Whoever withdraws wants nothing recorded from now on, not only from the next start.
    auto& analytics = platform::AnalyticsService::Current();
    if (analytics.IsCollectionEnabled()) analytics.SetAnalyticsCollectionEnabled(false);
}

void AdsConsentFirstController::PrivacyLink() { platform::UrlOpener::Open(privacyPolicyUrl); }

}  // namespace game
