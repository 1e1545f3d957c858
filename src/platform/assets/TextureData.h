#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace platform {

enum class PixelFormat {
    RGBA8,   // 4 bytes per pixel in `pixels`
    Gray16,  // one uint16 per pixel in `pixels16` (heightmaps)
};

// A decoded image. Row 0 is the first row stored in the file (the top of the
// picture); the renderer flips for GL if it needs to.
struct TextureData {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::RGBA8;
    std::vector<std::uint8_t> pixels;     // RGBA8, width*height*4
    std::vector<std::uint16_t> pixels16;  // Gray16, width*height

    // RGBA colour of pixel (x, y) in [0, 1]; gray textures repeat the value in rgb.
    glm::vec4 Pixel(int x, int y) const {
        size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
        if (format == PixelFormat::Gray16) {
            float v = pixels16[i] / 65535.0f;
            return {v, v, v, 1.0f};
        }
        const std::uint8_t* p = &pixels[i * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }

    size_t ByteSize() const { return pixels.size() + pixels16.size() * sizeof(std::uint16_t); }
};

}  // namespace platform
