#pragma once
// How deep the brackets of a JSON text nest, measured before parsing so that a hostile file
// cannot make a reader recurse (or a JSON path grow) without bound.
#include <cstddef>
#include <string_view>

namespace platform {

class JsonDepth {
public:
    // True when no bracket nests deeper than `limit`; otherwise `at` is the byte that goes too deep.
    static bool Within(std::string_view text, std::size_t limit, std::size_t& at);
};

}  // namespace platform
