/*
 * Logs the prefix and saves it, replacing whatever value the key held before.
 */
#include "services/GameId.h"

#include <spdlog/spdlog.h>

#include "platform/device/KeyValueStore.h"
#include "state/Keys.h"

namespace game {

void GameId::Awake() {
    spdlog::info("{}", gameid);
    platform::KeyValueStore::Current().SetString(PrefKeys::GameId, gameid);
}

}  // namespace game
