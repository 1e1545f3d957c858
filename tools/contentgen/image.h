// RGBA8 pictures with the few drawing operations the interface art, textures
// and start-up pictures need, and writers for PNG and JPEG.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace contentgen {

class Image {
 public:
  Image(int w, int h, glm::vec4 fill = {0, 0, 0, 0});
  int width() const { return w_; }
  int height() const { return h_; }
  glm::vec4 get(int x, int y) const;
  void set(int x, int y, glm::vec4 c);
  // Alpha-blends c over the pixel with coverage a in [0, 1].
  void blend(int x, int y, glm::vec4 c, float a = 1.0f);
  const std::vector<uint8_t>& bytes() const { return px_; }

  void fill(glm::vec4 c);
  void verticalGradient(glm::vec4 top, glm::vec4 bottom);
  // Anti-aliased shapes (coordinates in pixels, y down).
  void disc(glm::vec2 c, float r, glm::vec4 col);
  void ring(glm::vec2 c, float r0, float r1, glm::vec4 col);
  void line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 col);
  void roundedRect(glm::vec2 lo, glm::vec2 hi, float radius, glm::vec4 col);
  void rect(glm::vec2 lo, glm::vec2 hi, glm::vec4 col) { roundedRect(lo, hi, 0.0f, col); }
  void roundedFrame(glm::vec2 lo, glm::vec2 hi, float radius, float width, glm::vec4 col);
  // Generic signed-distance fill: d(x, y) < 0 inside.
  template <class F>
  void shape(F d, glm::vec4 col) {
    shapeIn(d, col, {0, 0}, {float(w_), float(h_)});
  }
  // The same, visiting only pixels inside [lo, hi].
  template <class F>
  void shapeIn(F d, glm::vec4 col, glm::vec2 lo, glm::vec2 hi) {
    int x0 = std::max(0, int(lo.x) - 1), y0 = std::max(0, int(lo.y) - 1);
    int x1 = std::min(w_, int(hi.x) + 2), y1 = std::min(h_, int(hi.y) + 2);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        float v = d(float(x) + 0.5f, float(y) + 0.5f);
        float a = glm::clamp(0.5f - v, 0.0f, 1.0f);
        if (a > 0) blend(x, y, col, a);
      }
  }

 private:
  int w_, h_;
  std::vector<uint8_t> px_;
};

bool writePng(const Image& img, const std::filesystem::path& file, std::string& error);
// 16-bit greyscale PNG (heightmaps).
bool writePng16(const std::vector<uint16_t>& samples, int w, int h, const std::filesystem::path& file,
                std::string& error);
bool writeJpeg(const Image& img, const std::filesystem::path& file, int quality, std::string& error);

}  // namespace contentgen
