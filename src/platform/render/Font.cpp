/*
 * Turns UTF-8 text into positioned glyph quads, rasterising a glyph when it is first asked for and
 * packing it into the atlas of its pixel size. Text is decoded, split into lines and measured by
 * scaled advances; layout then places the glyphs. The atlases share one FreeType face, so its
 * pixel size is set again before a glyph is loaded. A glyph lookup can grow the atlas, which is
 * why layout splits the lines before it takes uvs.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <spdlog/spdlog.h>

namespace platform {

namespace {

constexpr int kMinPixelSize = 6;
constexpr int kMaxPixelSize = 128;
// Shared by all fonts, so two fonts' atlases of the same size still get different ids.
std::atomic<std::uint64_t> gNextAtlasId{1};

FT_Face asFace(void* p) { return static_cast<FT_Face>(p); }

}  // namespace

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, extra = 3;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    bool ok = true;
    // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and then 0x20AC,
    // the euro sign.
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Skips just the lead byte, so a good character right after a cut-off sequence is still
      // decoded. Leftover continuation bytes each become their own U+FFFD.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

Font::~Font() {
  // The face goes first, because closing the library also destroys the faces it still owns.
  if (face_) FT_Done_Face(asFace(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::unique_ptr<Font> Font::load(const std::string& path, std::string& error) {
  std::unique_ptr<Font> font(new Font());
  font->path_ = path;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    error = path + ": FreeType could not start";
    return nullptr;
  }
  // Stored at once, so the destructor frees it on the early returns below.
  font->library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    error = path + ": not a readable font file";
    return nullptr;
  }
  font->face_ = face;
  if (!FT_IS_SCALABLE(face)) {
    error = path + ": not a scalable font";
    return nullptr;
  }
  return font;
}

std::string Font::findDefaultFontPath() {
  namespace fs = std::filesystem;
  std::vector<fs::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME")) {
    roots.emplace_back(fs::path(home) / ".local/share/fonts");
    roots.emplace_back(fs::path(home) / ".fonts");
  }
  for (const fs::path& direct : {fs::path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                                 fs::path("/usr/share/fonts/TTF/DejaVuSans.ttf")}) {
    std::error_code ec;
    if (fs::is_regular_file(direct, ec)) return direct.string();
  }
  for (const auto& root : roots) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    // With an error code the walk does not throw: an error ends this root and the next one is
    // tried.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (it->path().filename() == "DejaVuSans.ttf") return it->path().string();
    }
  }
  return {};
}

std::unique_ptr<Font> Font::loadDefault(std::string& error) {
  const std::string path = findDefaultFontPath();
  if (path.empty()) {
    error = "DejaVuSans.ttf not found in the standard font folders (package fonts-dejavu-core)";
    return nullptr;
  }
  return load(path, error);
}

Font::Atlas& Font::atlasFor(float size) {
  // Sizes outside the range use the nearest atlas and the callers scale the result: 200 gives the
  // 128 atlas and a scale of 200 / 128 = 1.5625.
  const int px = std::clamp(static_cast<int>(std::lround(size)), kMinPixelSize, kMaxPixelSize);
  auto& slot = atlases_[px];
  if (!slot) {
    slot = std::make_unique<Atlas>();
    Atlas& a = *slot;
    a.pixelSize = px;
    a.width = px <= 24 ? 256 : (px <= 48 ? 512 : 1024);
    a.height = a.width;
    a.coverage.assign(static_cast<std::size_t>(a.width) * a.height, 0);
    a.id = gNextAtlasId++;
    FT_Set_Pixel_Sizes(asFace(face_), 0, px);
    const FT_Size_Metrics& m = asFace(face_)->size->metrics;
    // FreeType gives these metrics in 1/64 pixel.
    a.ascender = m.ascender / 64.0f;
    a.descender = m.descender / 64.0f;
    a.lineHeight = m.height / 64.0f;
    // A solid white texel at (0,0) lets coloured quads share the atlas if ever needed.
    a.coverage[0] = 255;
    for (char32_t c = 32; c < 127; ++c) glyph(a, c);
  }
  return *slot;
}

const Font::Glyph& Font::glyph(Atlas& a, char32_t code) {
  if (auto it = a.glyphs.find(code); it != a.glyphs.end()) return it->second;
  FT_Face face = asFace(face_);
  FT_Set_Pixel_Sizes(face, 0, a.pixelSize);
  FT_UInt index = FT_Get_Char_Index(face, code);
  // A character the font lacks shows as '?'. Testing for '?' itself stops the recursion when the
  // font lacks that too; glyph 0, the font's missing-glyph shape, is then used.
  if (index == 0 && code != U'?') return glyph(a, U'?');
  Glyph g;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
    spdlog::warn("{}: glyph U+{:04X} could not be rendered", path_, static_cast<std::uint32_t>(code));
    // The blank glyph is stored, so a failing glyph warns once per atlas and takes no width.
    return a.glyphs[code] = g;
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bmp = slot->bitmap;
  g.size = {static_cast<int>(bmp.width), static_cast<int>(bmp.rows)};
  g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
  g.advance = slot->advance.x / 64.0f;
  if (g.size.x > 0 && g.size.y > 0) {
    // Glyphs fill shelves from left to right with a one-pixel gap, which keeps texture filtering
    // from picking up neighbours. A glyph 10 wide and 12 high at (1, 1) puts the next at x = 12;
    // if it is the tallest, the next shelf starts at y = 14.
    if (a.shelfX + g.size.x + 1 > a.width) {
      a.shelfX = 1;
      a.shelfY += a.shelfHeight + 1;
      a.shelfHeight = 0;
    }
    while (a.shelfY + g.size.y + 1 > a.height) {
      // Grow downwards; glyph pixel positions stay valid, uvs are computed per layout.
      a.height *= 2;
      a.coverage.resize(static_cast<std::size_t>(a.width) * a.height, 0);
    }
    g.atlasPos = {a.shelfX, a.shelfY};
    for (int y = 0; y < g.size.y; ++y) {
      // Rows are copied one by one because pitch, the distance between rows, can differ from the
      // width.
      const unsigned char* src = bmp.buffer + static_cast<std::ptrdiff_t>(y) * bmp.pitch;
      std::copy(src, src + g.size.x,
                a.coverage.begin() + static_cast<std::ptrdiff_t>(a.shelfY + y) * a.width + a.shelfX);
    }
    a.shelfX += g.size.x + 1;
    a.shelfHeight = std::max(a.shelfHeight, g.size.y);
  }
  ++a.version;
  return a.glyphs[code] = g;
}

std::vector<std::u32string> Font::splitLines(std::u32string_view text, Atlas& a, float scale, float maxWidth,
                                             bool wrap) {
  std::vector<std::u32string> lines;
  std::u32string current;
  float width = 0;
  std::size_t lastSpace = std::u32string::npos;
  for (char32_t c : text) {
    if (c == U'\r') continue;
    if (c == U'\n') {
      lines.push_back(std::move(current));
      current.clear();
      width = 0;
      lastSpace = std::u32string::npos;
      continue;
    }
    const float adv = glyph(a, c).advance * scale;
    // Only a non-space triggers a wrap, so spaces may hang over the edge, and the first character
    // of a line is accepted however narrow the limit. With 10-pixel characters and a limit of 45,
    // "aa bb" breaks at the second b into "aa" and "bb", and the space is dropped.
    if (wrap && maxWidth > 0 && width + adv > maxWidth && !current.empty() && c != U' ') {
      if (lastSpace != std::u32string::npos) {
        std::u32string rest = current.substr(lastSpace + 1);
        current.resize(lastSpace);
        lines.push_back(std::move(current));
        current = std::move(rest);
      } else {
        lines.push_back(std::move(current));
        current.clear();
      }
      width = 0;
      for (char32_t k : current) width += glyph(a, k).advance * scale;
      lastSpace = std::u32string::npos;
    }
    if (c == U' ') lastSpace = current.size();
    current.push_back(c);
    width += adv;
  }
  // Pushed even when empty, so empty text counts as one line and a trailing newline adds one.
  lines.push_back(std::move(current));
  return lines;
}

glm::vec2 Font::measure(std::string_view utf8, float size) {
  Atlas& a = atlasFor(size);
  const float scale = size / a.pixelSize;
  const auto lines = splitLines(decodeUtf8(utf8), a, scale, 0, false);
  float widest = 0;
  for (const auto& line : lines) {
    float w = 0;
    for (char32_t c : line) w += glyph(a, c).advance * scale;
    widest = std::max(widest, w);
  }
  return {widest, lines.size() * a.lineHeight * scale};
}

Font::Layout Font::layout(std::string_view utf8, float size, const PixelRect& rect, TextAlign align, bool wrap) {
  Layout out;
  Atlas& a = atlasFor(size);
  const float scale = size / a.pixelSize;
  // splitLines loads every glyph, so the atlas no longer grows while uvs are taken.
  const auto lines = splitLines(decodeUtf8(utf8), a, scale, rect.width, wrap);
  const float lineHeight = a.lineHeight * scale;
  const float blockHeight = lines.size() * lineHeight;

  const int col = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(align) / 3;  // 0 upper, 1 middle, 2 lower
  // Here y runs upwards and top is the block's upper edge. In a rect from 0 to 100, a block 40
  // high gets 100, 70 or 40 for upper, middle and lower. Text too large for the rect runs past it;
  // nothing is clipped here.
  float top = rect.y + rect.height;
  if (row == 1) top = rect.y + rect.height * 0.5f + blockHeight * 0.5f;
  if (row == 2) top = rect.y + blockHeight;

  for (std::size_t li = 0; li < lines.size(); ++li) {
    const auto& line = lines[li];
    float lineWidth = 0;
    for (char32_t c : line) lineWidth += glyph(a, c).advance * scale;
    out.size.x = std::max(out.size.x, lineWidth);
    float pen = rect.x;
    if (col == 1) pen = rect.x + (rect.width - lineWidth) * 0.5f;
    if (col == 2) pen = rect.x + rect.width - lineWidth;
    const float baseline = top - li * lineHeight - a.ascender * scale;
    for (char32_t c : line) {
      const Glyph& g = glyph(a, c);
      if (g.size.x > 0 && g.size.y > 0) {
        PlacedGlyph p;
        // The quad's y is its bottom edge: bearing 10 and height 13 put it 3 below the baseline,
        // before scaling. uvMin.y belongs to the opposite, top edge.
        p.quad = {pen + g.bearing.x * scale, baseline + (g.bearing.y - g.size.y) * scale, g.size.x * scale,
                  g.size.y * scale};
        p.uvMin = {static_cast<float>(g.atlasPos.x) / a.width, static_cast<float>(g.atlasPos.y) / a.height};
        p.uvMax = {static_cast<float>(g.atlasPos.x + g.size.x) / a.width,
                   static_cast<float>(g.atlasPos.y + g.size.y) / a.height};
        out.glyphs.push_back(p);
      }
      pen += g.advance * scale;
    }
  }
  out.size.y = blockHeight;
  // The font owns the atlas, so a layout must not be used after its font is gone.
  out.atlas = &a;
  return out;
}

}  // namespace platform
