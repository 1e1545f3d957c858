#pragma once
// Outbound links of the menus: another game's store page, the list of further games and the
// privacy policy. Every address is configuration of the scene.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class inapManager : public platform::Behaviour {
public:
    std::string RateUsLink;  // a store page, carrying hl=en_US
    std::string MoreGamesLink;
    std::string PrivacyLink;

    void RateUs();
    void MoreGames();
    void PrivacyPolicy();

    static void Reflect(platform::TypeBuilder<inapManager>& t) {
        t.field("RateUsLink", &inapManager::RateUsLink)
            .field("MoreGamesLink", &inapManager::MoreGamesLink)
            .field("PrivacyLink", &inapManager::PrivacyLink)
            .method("RateUs", &inapManager::RateUs)
            .method("MoreGames", &inapManager::MoreGames)
            .method("PrivacyPolicy", &inapManager::PrivacyPolicy);
    }
};

}  // namespace game
