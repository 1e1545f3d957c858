/*
 * Hands a configured address to the platform's opener, with one method for each of the three
 * links.
 */
#include "services/inapManager.h"

#include "platform/device/UrlOpener.h"

namespace game {

void inapManager::RateUs() { platform::UrlOpener::Open(RateUsLink); }
void inapManager::MoreGames() { platform::UrlOpener::Open(MoreGamesLink); }
void inapManager::PrivacyPolicy() { platform::UrlOpener::Open(PrivacyLink); }

}  // namespace game
