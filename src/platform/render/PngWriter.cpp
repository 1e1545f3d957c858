#include "platform/render/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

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
  // Encoded in memory and written here, so a short write (a full disk) is an error, not a cut file.
  int size = 0;
  unsigned char* png = stbi_write_png_to_mem(image.pixels.data(), image.width * 4, image.width, image.height, 4, &size);
  if (png == nullptr || size <= 0) {
    std::free(png);
    error = path + ": cannot encode PNG";
    return false;
  }
  std::error_code ec;
  const bool existed = std::filesystem::exists(path, ec);
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f != nullptr && std::fwrite(png, 1, static_cast<std::size_t>(size), f) == static_cast<std::size_t>(size);
  ok = f != nullptr && std::fflush(f) == 0 && ok;
  const int err = errno;
  if (f != nullptr && std::fclose(f) != 0) ok = false;
  std::free(png);
  if (!ok) {
    // A cut picture of ours is removed; a file that was there (a device, say) is left alone.
    if (f != nullptr && !existed && std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    const int why = err != 0 ? err : errno;
    error = path + ": cannot write PNG" + (why ? std::string(" (") + std::strerror(why) + ")" : std::string());
    return false;
  }
  return true;
}

}  // namespace platform
