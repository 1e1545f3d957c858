// PNG, JPEG and 16-bit heightmaps: refused with a reason, or pixels that match the size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/assets/ImageDecoder.h"

// Feeds the same bytes to both decoders in turn and traps when an accepted picture's buffer
// disagrees with its width and height, or when a refusal leaves the reason empty.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::ImageDecoder;
    using platform::TextureData;
    std::string reason;
    TextureData rgba;
    if (ImageDecoder::DecodeRgba(data, size, &rgba, &reason)) {
        if (rgba.pixels.size() != static_cast<std::size_t>(rgba.width) * rgba.height * 4) __builtin_trap();
    } else if (reason.empty()) {
        __builtin_trap();
    }
    TextureData gray;
    // A reason kept from the first decoder would hide a second refusal that gives none.
    reason.clear();
    if (ImageDecoder::DecodeGray16(data, size, &gray, &reason)) {
        if (gray.pixels16.size() != static_cast<std::size_t>(gray.width) * gray.height) __builtin_trap();
    } else if (reason.empty()) {
        __builtin_trap();
    }
    return 0;
}
