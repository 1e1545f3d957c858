// The start-up pictures: splash and the two consent panels (unticked and
// ticked), as JPEG under streaming/<prefix>; and the cross-promotion icons.
#include <cmath>

#include "contracts.h"
#include "output.h"
#include "random.h"

namespace contentgen {

namespace {

// Paints the start-up pictures and promotion icons from plain shapes and seeded noise. Each
// start-up picture begins as a fresh copy of the same landscape, built back to front so nearer
// ridges cover farther ones, and two of them then get a consent panel on top. The noise seeds are
// fixed, so the consent pictures share one background and differ in the tick and the button
// colour. Icons are drawn separately on their own small canvas.
Image landscape(int w, int h) {
  Image img(w, h);
  img.verticalGradient({0.95f, 0.62f, 0.3f, 1}, {0.35f, 0.2f, 0.25f, 1});
  img.disc({w * 0.7f, h * 0.38f}, h * 0.12f, {1, 0.9f, 0.6f, 1});
  for (int layer = 0; layer < 3; ++layer) {
    glm::vec4 col = glm::mix(glm::vec4(0.35f, 0.25f, 0.3f, 1), glm::vec4(0.05f, 0.08f, 0.05f, 1), float(layer) / 2.0f);
    float base = float(h) * (0.55f + 0.12f * float(layer));
    // One noise lookup per column; the ridge is filled below it.
    for (int x = 0; x < w; ++x) {
      float ridge = base - float(h) * 0.18f * fbm(float(x) / float(w) * 4.0f + float(layer) * 3.0f, 0.3f, 4, 90u + uint32_t(layer));
      for (int y = std::max(0, int(ridge)); y < h; ++y) img.blend(x, y, col, glm::clamp(float(y) + 0.5f - ridge, 0.0f, 1.0f));
    }
  }
  // A stag on the skyline.
  glm::vec4 ink{0.02f, 0.03f, 0.02f, 1};
  float sx = w * 0.3f, sy = h * 0.62f, u = h * 0.02f;
  img.roundedRect({sx, sy}, {sx + 7 * u, sy + 2.5f * u}, u, ink);
  for (float lx : {0.5f, 1.5f, 5.2f, 6.2f}) img.rect({sx + lx * u, sy + 2 * u}, {sx + (lx + 0.5f) * u, sy + 6 * u}, ink);
  img.line({sx + 6.5f * u, sy + u}, {sx + 8 * u, sy - 2 * u}, u * 1.2f, ink);
  img.disc({sx + 8.3f * u, sy - 2.3f * u}, u * 0.9f, ink);
  img.line({sx + 8.1f * u, sy - 3 * u}, {sx + 7 * u, sy - 6 * u}, u * 0.3f, ink);
  img.line({sx + 8.5f * u, sy - 3 * u}, {sx + 9.8f * u, sy - 6 * u}, u * 0.3f, ink);
  return img;
}

void consentPanel(Image& img, bool ticked) {
  int w = img.width(), h = img.height();
  // The panel's position follows the image size, but corner radii, line widths and the tick box
  // are in pixels and do not scale with it.
  img.roundedRect({w * 0.15f, h * 0.2f}, {w * 0.85f, h * 0.8f}, 30, {0.08f, 0.1f, 0.08f, 0.9f});
  img.roundedFrame({w * 0.15f, h * 0.2f}, {w * 0.85f, h * 0.8f}, 30, 6, {0.85f, 0.7f, 0.35f, 1});
  // The words are drawn by the interface over the panel, so the layout can change without art.
  glm::vec2 box(w * 0.24f, h * 0.66f);
  img.roundedFrame(box - glm::vec2(22), box + glm::vec2(22), 6, 5, {1, 1, 1, 1});
  if (ticked) {
    // The two strokes share the point (-3, 11), so they join into one tick, and both stay within
    // the 22 px half-width of the box.
    img.line(box + glm::vec2(-12, 0), box + glm::vec2(-3, 11), 7, {0.4f, 0.9f, 0.3f, 1});
    img.line(box + glm::vec2(-3, 11), box + glm::vec2(15, -14), 7, {0.4f, 0.9f, 0.3f, 1});
  }
  // The button turns from grey to green with the same flag as the tick, so the two cannot
  // disagree.
  glm::vec4 ok = ticked ? glm::vec4(0.3f, 0.65f, 0.2f, 1) : glm::vec4(0.4f, 0.4f, 0.4f, 1);
  img.roundedRect({w * 0.6f, h * 0.62f}, {w * 0.8f, h * 0.72f}, 20, ok);
}

// A promoted game's icon: a rounded tile with a simple emblem (0 sun over hills, 1 antlers, 2 snowflake).
Image promoIcon(int kind) {
  const int n = 192;
  Image img(n, n, {0, 0, 0, 0});
  const glm::vec4 tiles[3] = {{0.9f, 0.55f, 0.2f, 1}, {0.25f, 0.45f, 0.25f, 1}, {0.3f, 0.55f, 0.85f, 1}};
  // The table holds three tiles, so kind must be 0 to 2, and kPromoIcons must not exceed 3. The
  // canvas outside the rounded tile stays transparent.
  img.roundedRect({8, 8}, {n - 8.0f, n - 8.0f}, 36, tiles[kind]);
  img.roundedFrame({8, 8}, {n - 8.0f, n - 8.0f}, 36, 6, {1, 1, 1, 0.9f});
  const glm::vec4 ink{1, 1, 1, 1};
  const glm::vec2 c(n * 0.5f, n * 0.5f);
  if (kind == 0) {
    img.disc(c - glm::vec2(0, 18), 30, ink);
    img.rect({24, c.y + 22}, {n - 24.0f, c.y + 58}, {0.2f, 0.3f, 0.15f, 1});
  } else if (kind == 1) {
    img.line(c + glm::vec2(0, 40), c + glm::vec2(0, -10), 10, ink);
    for (float s : {-1.0f, 1.0f}) {
      img.line(c + glm::vec2(0, -10), c + glm::vec2(s * 45, -50), 8, ink);
      // The side branches start on the main beam: at x = 22 it has risen to about y = -30.
      // Multiplying x by s mirrors the whole antler.
      img.line(c + glm::vec2(s * 22, -30), c + glm::vec2(s * 12, -62), 7, ink);
      img.line(c + glm::vec2(s * 36, -42), c + glm::vec2(s * 60, -40), 7, ink);
    }
  } else {
    for (int i = 0; i < 3; ++i) {
      float a = float(i) * 3.14159265f / 3.0f;
      glm::vec2 d(std::cos(a) * 58, std::sin(a) * 58);
      img.line(c - d, c + d, 9, ink);
    }
    img.disc(c, 12, ink);
  }
  return img;
}

}  // namespace

void generateStartup(Output& out) {
  const std::string prefix = out.options().gameIdPrefix;
  const int w = 1280, h = 720;
  for (auto name : contract::kStartupPictures) {
    Image img = landscape(w, h);
    // Names are matched exactly, and any other entry in the list is written as the bare landscape.
    if (name == "ConsentS1.jpg") consentPanel(img, false);
    if (name == "ConsentS2.jpg") consentPanel(img, true);
    out.jpeg(img, contract::startupPicture(prefix, name), 88);
  }
  for (int i = 0; i < contract::kPromoIcons; ++i) out.png(promoIcon(i), contract::promoIcon(i));
}

}  // namespace contentgen
