#pragma once
// The first screen of the start-up chain: asks for consent to adverts on the first start and
// shows the splash picture on later starts, then moves on to the scene at build index 1. Its
// three pictures are JPEG files read at run time from the read-only asset folder under the
// prefix that GameId stored.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace platform {
class GameObject;
}

namespace game {

class AdsConsentFirstController : public platform::Behaviour {
public:
    static constexpr float kSplashSeconds = 50.f;
    static constexpr int kNextBuildIndex = 1;
    static constexpr const char* kSplashFile = "UserSplash.jpg";
    static constexpr const char* kConsentFile1 = "ConsentS1.jpg";
    static constexpr const char* kConsentFile2 = "ConsentS2.jpg";

    platform::Ref<platform::GameObject> consentad_untickpanel;
    platform::Ref<platform::GameObject> consenttad_tickpanel;
    platform::Ref<platform::GameObject> UserSplash;
    std::string privacyPolicyUrl;  // configuration of the scene

    static inline int firstcount = 0;

    void Start() override;
    void Update() override;

    void On_tickbutton();
    void On_Untickbutton();
    void On_consentokbutton();
    void On_consentokMainbutton();
    void On_withdraw();
    void PrivacyLink();

    // True once this screen asked for the next scene.
    bool leaving() const { return leaving_; }

    static void Reflect(platform::TypeBuilder<AdsConsentFirstController>& t) {
        using C = AdsConsentFirstController;
        t.field("consentad_untickpanel", &C::consentad_untickpanel)
            .field("consenttad_tickpanel", &C::consenttad_tickpanel)
            .field("UserSplash", &C::UserSplash)
            .field("privacyPolicyUrl", &C::privacyPolicyUrl)
            .method("On_tickbutton", &C::On_tickbutton)
            .method("On_Untickbutton", &C::On_Untickbutton)
            .method("On_consentokbutton", &C::On_consentokbutton)
            .method("On_consentokMainbutton", &C::On_consentokMainbutton)
            .method("On_withdraw", &C::On_withdraw)
            .method("PrivacyLink", &C::PrivacyLink);
    }

private:
    platform::Coroutine LoadPicture(std::string fileName, platform::Ref<platform::GameObject> target);
    platform::Coroutine SplashWait();
    // A consent picture that could not be shown still leaves a way to give consent.
    void PictureMissing(const std::string& fileName);
    void MoveOn();

    std::string imagePath1;
    std::string imagePath2;
    bool splashWaiting_ = false;
    bool leaving_ = false;
};

}  // namespace game
