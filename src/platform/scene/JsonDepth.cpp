/*
 * Scans the text once, counting open brackets outside strings, and stops at the first one beyond
 * the limit. It uses no recursion and does not check that bracket kinds match.
 */
#include "platform/scene/JsonDepth.h"

namespace platform {

bool JsonDepth::Within(std::string_view text, std::size_t limit, std::size_t& at) {
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so \" does not end the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With limit 2, "[[[" fails with `at` = 2.
            if (++depth > limit) {
                at = i;
                return false;
            }
        } else if ((c == '}' || c == ']') && depth > 0) {
            // A surplus closing bracket is ignored, since the unsigned depth would wrap below
            // zero.
            --depth;
        }
    }
    return true;
}

}  // namespace platform
