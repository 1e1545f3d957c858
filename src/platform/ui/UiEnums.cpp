/*
 * Converts between enumeration values and JSON on plain ints, with the name table passed in, so
 * one pair of functions serves each enumeration's codec.
 */
#include "platform/ui/UiEnums.h"

namespace platform::detail {

bool ReadNamedEnum(const json& j, int& out, std::span<const char* const> names, std::string& error) {
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v >= 0 && v < static_cast<int>(names.size())) {
            out = v;
            return true;
        }
        error = "enumeration value " + std::to_string(v) + " is out of range";
        return false;
    }
    // The list of names for the error grows during the search and is dropped on a match.
    // "MiddleCenter" in the TextAnchor table matches at index 4, so out becomes 4.
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
        if (j.is_string() && j.get<std::string>() == names[i]) {
            out = static_cast<int>(i);
            return true;
        }
        list += (i ? ", " : "") + std::string(names[i]);
    }
    error = "expected one of " + list;
    return false;
}

json WriteNamedEnum(int value, std::span<const char* const> names) {
    if (value >= 0 && value < static_cast<int>(names.size())) return names[static_cast<size_t>(value)];
    return value;
}

}  // namespace platform::detail
