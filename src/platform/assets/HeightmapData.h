#pragma once

#include <memory>

#include "platform/assets/TextureData.h"

namespace platform {

// A 16-bit height image as a field type of its own, so that a scene file's
// {"asset": "terrain/heightmap.png"} keeps full precision (TextureData fields
// decode as RGBA8). `texture` is Gray16; row 0 is the first row of the file.
struct HeightmapData {
    std::shared_ptr<const TextureData> texture;

    int width() const { return texture ? texture->width : 0; }
    int height() const { return texture ? texture->height : 0; }
    // Sample (x, z) in [0, 1].
    float Sample(int x, int z) const {
        return texture->pixels16[static_cast<size_t>(z) * static_cast<size_t>(texture->width) +
                                 static_cast<size_t>(x)] /
               65535.0f;
    }
};

}  // namespace platform
