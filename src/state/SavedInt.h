#pragma once
// Saved integers that the game adds to (coins, progress): a sum past the 32-bit range stops at
// its end instead of wrapping, so a rich player never turns poor.
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/device/KeyValueStore.h"

namespace game {

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b);
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

// Adds `amount` to the stored integer under `key` and writes it back at once; returns the new value.
inline std::int32_t AddSavedInt(std::string_view key, std::int32_t amount) {
    auto& store = platform::KeyValueStore::Current();
    const std::int32_t value = SaturatingAdd(store.GetInt(key), amount);
    store.SetInt(key, value);
    return value;
}

}  // namespace game
