#pragma once
// Writes pictures as PNG files (screenshots, visual test output).

#include <string>

#include "platform/render/RenderTypes.h"

namespace platform {

// False and a message naming the file when the picture is empty or the file cannot be written.
bool writePng(const std::string& path, const ImageRgba8& image, std::string& error);

}  // namespace platform
