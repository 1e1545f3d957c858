#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/assets/TextureData.h"

namespace platform {

// PNG (stb_image) and JPEG (TurboJPEG) decoding from memory. The format is
// chosen by the bytes' signature, not by a file name.
class ImageDecoder {
public:
    // Largest width or height accepted; guards against absurd headers.
    static constexpr int kMaxDimension = 16384;
    // Largest picture in pixels (256 MiB as RGBA8).
    static constexpr std::uint64_t kMaxPixels = std::uint64_t(8192) * 8192;

    static bool IsPng(const std::uint8_t* data, size_t size);
    static bool IsJpeg(const std::uint8_t* data, size_t size);

    // RGBA8 from PNG or JPEG bytes. On failure returns false with a one-line reason. With `pixels`
    // false the file is checked as for a decode but only its size is kept (no pixels).
    static bool DecodeRgba(const std::uint8_t* data, size_t size, TextureData* out, std::string* reason,
                           bool pixels = true);
    // Gray16 from a PNG (8-bit files are widened so 255 -> 65535).
    static bool DecodeGray16(const std::uint8_t* data, size_t size, TextureData* out, std::string* reason);
};

}  // namespace platform
