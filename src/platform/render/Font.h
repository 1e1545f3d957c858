#pragma once
// A TrueType font rasterised by FreeType into glyph atlases, one per pixel
// size, filled on demand. CPU only: headless runs measure and lay out text
// with it; the Renderer uploads the atlases it draws from.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

namespace platform {

class Font {
 public:
  struct Glyph {
    glm::ivec2 atlasPos{0};  // bitmap's top-left in the atlas, pixels
    glm::ivec2 size{0};      // bitmap size, pixels
    glm::vec2 bearing{0};    // pen to bitmap top-left: x right, y up
    float advance = 0;
  };
  // One pixel size: a coverage bitmap (one byte per pixel, rows top down).
  struct Atlas {
    int pixelSize = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
    float ascender = 0, descender = 0, lineHeight = 0;  // descender is negative
    std::uint64_t id = 0;       // unique per atlas, for GPU caches
    std::uint32_t version = 0;  // bumps when glyphs are added
    std::unordered_map<char32_t, Glyph> glyphs;
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
  };
  // One glyph placed by layout(): its quad in pixels (y up) and atlas uvs
  // (uv y = 0 at the atlas's top row).
  struct PlacedGlyph {
    PixelRect quad;
    glm::vec2 uvMin{0}, uvMax{0};
  };
  struct Layout {
    const Atlas* atlas = nullptr;
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{0};  // the text block's extent in pixels
  };

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Loads a .ttf/.otf file; null and a message naming the file on failure.
  static std::unique_ptr<Font> load(const std::string& path, std::string& error);
  // DejaVu Sans from the standard font folders (empty if it is not installed).
  static std::string findDefaultFontPath();
  static std::unique_ptr<Font> loadDefault(std::string& error);

  const std::string& path() const { return path_; }

  // Width of the widest line and height of all lines, in pixels at `size`.
  glm::vec2 measure(std::string_view utf8, float size);
  // Places the glyphs of `utf8` inside `rect`. Lines break at '\n' and, with
  // `wrap`, at spaces where a line would overflow the rect's width.
  Layout layout(std::string_view utf8, float size, const PixelRect& rect, TextAlign align, bool wrap = false);

  // The atlas for a size (created on first use). Sizes are rounded and
  // clamped to what the atlas cache keeps; layout() scales from that.
  Atlas& atlasFor(float size);

 private:
  Font() = default;
  const Glyph& glyph(Atlas& atlas, char32_t code);
  std::vector<std::u32string> splitLines(std::u32string_view text, Atlas& atlas, float scale, float maxWidth,
                                         bool wrap);

  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  std::string path_;
  std::unordered_map<int, std::unique_ptr<Atlas>> atlases_;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace platform
