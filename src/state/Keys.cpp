#include "state/Keys.h"

#include <limits>

#include "platform/device/KeyValueStore.h"
#include "state/Levels.h"

namespace game {

std::string PrefKeys::Gun(int n) { return "Gun" + std::to_string(n); }

void PrefKeys::DeclareRules() {
    using Store = platform::KeyValueStore;
    constexpr auto kMost = std::numeric_limits<std::int32_t>::max();
    // Coins earned or spent while the file could not be read are added to what it holds.
    Store::SetKeyRule(Coins, {Store::Merge::Sum, 0, kMost});
    // Progress and rifles only ever grow: the larger wins, and a read shows a level the lists have.
    for (auto key : {Unlocked, Unlocked1}) Store::SetKeyRule(key, {Store::Merge::Max, 0, Levels::kLastMission});
    Store::SetKeyRule(ModeOpen, {Store::Merge::Max, 0, 2});
    Store::SetKeyRule(Reward, {Store::Merge::Max, 0, 1});
    for (int n = kFirstKeyedGun; n <= kLastKeyedGun; ++n) Store::SetKeyRule(Gun(n), {Store::Merge::Max, 0, 1});
}

}  // namespace game
