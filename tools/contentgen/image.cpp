/*
 * Stores pixels as rows of four bytes and converts to and from 0..1 floats at the edges. Each
 * shape is described as a signed distance and handed to shapeIn(), which turns the distance at a
 * pixel centre into coverage and passes it to blend(), which in turn reads with get() and stores
 * with set(). The file writers create the parent folder, encode, and on failure return false with
 * a message in error.
 */
#include "image.h"

#include <cmath>
#include <cstdio>
#include <png.h>
#include <turbojpeg.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace contentgen {

namespace {
// Rounds to the nearest step, so 0.5 becomes 128. The clamp comes first because a value outside
// 0..1 would not fit the byte.
uint8_t to8(float v) { return uint8_t(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The error code is dropped on purpose of flow: if the folder is missing, opening the file fails
// next and the writer reports that.
void makeParent(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
}

// Projects p onto the line and clamps to the ends, so the ends come out round. From (0,0) to
// (10,0), the point (13,4) gives t = 1.3, clamped to 1, and distance 5. The 1e-6 floor avoids
// dividing by zero when a equals b; the result is then the distance to that point.
float segDist(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  float t = glm::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// Shrinks the box by r, measures to that, and subtracts r again, which rounds the corners. For a
// box from 0 to 10 with r = 2, the point (12,5) gives q = (4,-3) and 4 - 2 = 2 outside; the centre
// gives -5. r must not exceed half the shorter side.
float roundedBoxDist(glm::vec2 p, glm::vec2 lo, glm::vec2 hi, float r) {
  glm::vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f - glm::vec2(r);
  glm::vec2 q = glm::abs(p - c) - h;
  return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
}  // namespace

Image::Image(int w, int h, glm::vec4 c) : w_(w), h_(h), px_(size_t(w) * size_t(h) * 4) { fill(c); }

// Does no range check, unlike set(): the caller must pass a pixel inside the picture, as blend()
// does after its own test.
glm::vec4 Image::get(int x, int y) const {
  const uint8_t* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::set(int x, int y, glm::vec4 c) {
  // Pixels outside are ignored, so callers may draw past the border.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  uint8_t* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
  p[0] = to8(c.r);
  p[1] = to8(c.g);
  p[2] = to8(c.b);
  p[3] = to8(c.a);
}

// Colours are stored without being multiplied by alpha, so the mix is divided by the resulting
// alpha. Half-covered white over opaque black gives grey 0.5 with alpha 1; over an empty pixel it
// stays white with alpha 0.5, so edges get no dark fringe.
void Image::blend(int x, int y, glm::vec4 c, float a) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  glm::vec4 d = get(x, y);
  float sa = c.a * a;
  float oa = sa + d.a * (1 - sa);
  // Two fully transparent layers leave oa at 0, where the division has no meaning.
  glm::vec3 rgb = oa > 0 ? (glm::vec3(c) * sa + glm::vec3(d) * d.a * (1 - sa)) / oa : glm::vec3(0);
  set(x, y, glm::vec4(rgb, oa));
}

void Image::fill(glm::vec4 c) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) set(x, y, c);
}

void Image::verticalGradient(glm::vec4 top, glm::vec4 bottom) {
  for (int y = 0; y < h_; ++y) {
    // Dividing by h - 1 makes the last row exactly the bottom colour. A picture one row high takes
    // the top colour.
    float t = h_ > 1 ? float(y) / float(h_ - 1) : 0.0f;
    for (int x = 0; x < w_; ++x) set(x, y, glm::mix(top, bottom, t));
  }
}

void Image::disc(glm::vec2 c, float r, glm::vec4 col) {
  shapeIn([&](float x, float y) { return glm::length(glm::vec2(x, y) - c) - r; }, col, c - glm::vec2(r), c + glm::vec2(r));
}

void Image::ring(glm::vec2 c, float r0, float r1, glm::vec4 col) {
  // A ring is the set of points within half of the middle radius: r0 = 8 and r1 = 10 give mid 9
  // and half 1.
  float mid = (r0 + r1) * 0.5f, half = (r1 - r0) * 0.5f;
  shapeIn([&](float x, float y) { return std::fabs(glm::length(glm::vec2(x, y) - c) - mid) - half; }, col,
          c - glm::vec2(r1), c + glm::vec2(r1));
}

void Image::line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 col) {
  // Half the width would enclose the stroke; the full width leaves room for the soft edge.
  glm::vec2 pad(width);
  shapeIn([&](float x, float y) { return segDist({x, y}, a, b) - width * 0.5f; }, col, glm::min(a, b) - pad,
          glm::max(a, b) + pad);
}

void Image::roundedRect(glm::vec2 lo, glm::vec2 hi, float r, glm::vec4 col) {
  shapeIn([&](float x, float y) { return roundedBoxDist({x, y}, lo, hi, r); }, col, lo, hi);
}

void Image::roundedFrame(glm::vec2 lo, glm::vec2 hi, float r, float width, glm::vec4 col) {
  // Keeps the band where the box distance is between -width and 0, so the frame lies inside the
  // outline. With width 4, a distance of -2 gives -2 (middle of the band) and -4 gives 0 (inner
  // edge).
  shapeIn([&](float x, float y) { return std::fabs(roundedBoxDist({x, y}, lo, hi, r) + width * 0.5f) - width * 0.5f; },
          col, lo, hi);
}

bool writePng(const Image& img, const std::filesystem::path& file, std::string& error) {
  makeParent(file);
  if (!stbi_write_png(file.string().c_str(), img.width(), img.height(), 4, img.bytes().data(), img.width() * 4)) {
    error = file.string() + ": could not write PNG";
    return false;
  }
  return true;
}

// samples must hold at least w * h values, row by row.
bool writePng16(const std::vector<uint16_t>& samples, int w, int h, const std::filesystem::path& file,
                std::string& error) {
  makeParent(file);
  FILE* f = std::fopen(file.string().c_str(), "wb");
  if (!f) {
    error = file.string() + ": cannot open for writing";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so a failure in the png_ calls below
  // also ends up in this branch, which releases the encoder and closes the file.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    error = file.string() + ": PNG encoder failed";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(w) * 2);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint16_t s = samples[size_t(y) * size_t(w) + size_t(x)];
      row[size_t(x) * 2] = uint8_t(s >> 8);  // PNG is big-endian
      row[size_t(x) * 2 + 1] = uint8_t(s & 0xff);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only on closing, so a full disk can show up here first.
  if (std::fclose(f) != 0) {
    error = file.string() + ": write failed";
    return false;
  }
  return true;
}

bool writeJpeg(const Image& img, const std::filesystem::path& file, int quality, std::string& error) {
  makeParent(file);
  tjhandle tj = tjInitCompress();
  if (!tj) {
    error = file.string() + ": JPEG encoder unavailable";
    return false;
  }
  // Starting from null and 0 lets TurboJPEG allocate the output itself, which is why it goes back
  // through tjFree() and not free().
  unsigned char* out = nullptr;
  unsigned long size = 0;
  int rc = tjCompress2(tj, img.bytes().data(), img.width(), img.width() * 4, img.height(), TJPF_RGBA, &out, &size,
                       TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
  bool ok = rc == 0;
  if (ok) {
    FILE* f = std::fopen(file.string().c_str(), "wb");
    ok = f && std::fwrite(out, 1, size, f) == size;
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) error = file.string() + ": write failed";
  } else {
    // Must be read before tjDestroy(), since the message belongs to the handle.
    error = file.string() + ": " + tjGetErrorStr2(tj);
  }
  tjFree(out);
  tjDestroy(tj);
  return ok;
}

}  // namespace contentgen
