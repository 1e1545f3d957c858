#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/assets/TextureData.h"

namespace platform {

// A region of a texture. `rect` is x, y, width, height in pixels (y from the
// top row of the texture); `pivot` is normalized within the rect (0.5, 0.5 = centre).
struct SpriteData {
    std::shared_ptr<const TextureData> texture;
    glm::vec4 rect{0.0f};
    glm::vec2 pivot{0.5f, 0.5f};
};

}  // namespace platform
