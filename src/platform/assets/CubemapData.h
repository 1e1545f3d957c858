#pragma once

#include <array>
#include <memory>

#include "platform/assets/TextureData.h"

namespace platform {

// Six square RGBA8 faces of equal size, in the order +X, -X, +Y, -Y, +Z, -Z
// (files px, nx, py, ny, pz, nz .png in the cubemap's folder).
struct CubemapData {
    enum Face { PX = 0, NX, PY, NY, PZ, NZ };
    std::array<std::shared_ptr<const TextureData>, 6> faces;
    int size = 0;
};

}  // namespace platform
