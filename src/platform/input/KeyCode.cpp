/*
 * Converts key codes to names and back through one table built from the same macro list as the
 * enum, so a code's value is its index: None 0, Backspace 1.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace platform {
namespace {

constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
#define WILDSCOPE_KEY_NAME(n) #n,
    WILDSCOPE_KEY_CODES(WILDSCOPE_KEY_NAME)
#undef WILDSCOPE_KEY_NAME
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode code) {
    auto i = static_cast<size_t>(code);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

KeyCode KeyCodeFromName(std::string_view name) {
    // Skips index 0 because "None" and an unknown name both end in the same None below.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (EqualsIgnoreCase(kNames[i], name)) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

}  // namespace platform
