#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// The font file as it is on disk; the UI hands it to FreeType.
struct FontData {
    std::vector<std::uint8_t> bytes;
};

}  // namespace platform
