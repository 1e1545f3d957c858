/*
 * Resets the world speed, then forces the stored mode counter into 1 or 2 and copies it to
 * levelOpen: 0 or -3 becomes 1, 5 becomes 2.
 */
#include "menus/brenk_ModeSelections.h"

#include <spdlog/spdlog.h>

#include "platform/core/Time.h"
#include "platform/core/WorldSpeed.h"
#include "platform/device/KeyValueStore.h"
#include "state/Keys.h"

namespace game {

void brenk_ModeSelections::Start() {
    platform::WorldSpeed::Reset(1.f);
    auto& store = platform::KeyValueStore::Current();
    if (store.GetInt(PrefKeys::ModeOpen) <= 0) store.SetInt(PrefKeys::ModeOpen, 1);
    if (store.GetInt(PrefKeys::ModeOpen) > 1) store.SetInt(PrefKeys::ModeOpen, 2);
    levelOpen = store.GetInt(PrefKeys::ModeOpen);
    spdlog::info("{}", levelOpen);
    store.Flush();
}

}  // namespace game
