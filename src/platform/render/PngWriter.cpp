/*
 * Checks that a picture's pixel buffer matches its size and writes it through stb_image_write,
 * reporting failures in words.
 */
#include "platform/render/PngWriter.h"

#include <cerrno>
#include <cstring>

// Static so another library defining the same implementation cannot clash at link time.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace platform {

bool writePng(const std::string& path, const ImageRgba8& image, std::string& error) {
  if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    error = path + ": nothing to write (empty or malformed picture)";
    return false;
  }
  // Cleared first so that a code left by an earlier call is not reported as the reason.
  errno = 0;
  // The last argument is the length of a row in bytes, with four per pixel and no padding.
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    error = path + ": cannot write PNG" + (errno ? std::string(" (") + std::strerror(errno) + ")" : std::string());
    return false;
  }
  return true;
}

}  // namespace platform
