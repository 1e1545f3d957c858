// Interface art: white-on-transparent where the game tints (aim indicator,
// markers), full colour elsewhere.
#include <cmath>

#include "output.h"
#include "random.h"

namespace contentgen {

namespace {

// Paints the interface pictures in code and writes them as PNG files under ui/. generateInterface
// calls one builder per picture or family of pictures, and a builder returns a finished Image that
// shares nothing with the others but the colour constants. Within a builder the order of calls
// matters, because later shapes lie over earlier ones. Outlines passed to img.shape are functions
// of the pixel position that are negative inside the figure, zero on its edge and positive
// outside. Noise uses fixed seeds, so a picture comes out the same on each run.
const glm::vec4 kWhite{1, 1, 1, 1}, kWood{0.42f, 0.27f, 0.13f, 1}, kGold{0.95f, 0.75f, 0.2f, 1},
    kPanel{0.08f, 0.1f, 0.08f, 0.85f}, kGreen{0.3f, 0.65f, 0.2f, 1};

Image scopeOverlay() {
  const int s = 1024;
  const glm::vec2 c(s * 0.5f);
  const float r = s * 0.47f;
  Image img(s, s);
  // Black outside the lens with a soft vignette inside its edge.
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      // The half-pixel offset measures from the pixel's centre. The lens centre (512, 512) lies on
      // a pixel corner, so the picture is symmetric.
      float d = glm::length(glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - c);
      // The ramp runs from 0.86 r to r, about 414 to 481 px. Halfway along it a is 0.5, which
      // gives an alpha of 0.5 * 0.5 * 0.85 = 0.21.
      float a = glm::clamp((d - r * 0.86f) / (r * 0.14f), 0.0f, 1.0f);
      img.set(x, y, {0, 0, 0, d > r ? 1.0f : a * a * 0.85f});
    }
  // The alpha jumps from 0.85 to 1 at radius r; this ring spans r - 6 to r + 2 and hides the step.
  img.ring(c, r - 6, r + 2, {0.05f, 0.05f, 0.05f, 1});
  // Duplex reticle: thick outer posts, fine centre cross, mil dots.
  const glm::vec4 ink{0, 0, 0, 0.95f};
  // The thick posts stop 0.35 r (about 168 px) from the centre, exactly where the thin cross below
  // begins. Change that factor in all the lines and in the dot spacing together.
  img.line({c.x - r, c.y}, {c.x - r * 0.35f, c.y}, 9, ink);
  img.line({c.x + r * 0.35f, c.y}, {c.x + r, c.y}, 9, ink);
  img.line({c.x, c.y + r * 0.35f}, {c.x, c.y + r}, 9, ink);
  img.line({c.x, c.y - r}, {c.x, c.y - r * 0.35f}, 9, ink);
  img.line({c.x - r * 0.35f, c.y}, {c.x + r * 0.35f, c.y}, 2, ink);
  img.line({c.x, c.y - r * 0.35f}, {c.x, c.y + r * 0.35f}, 2, ink);
  for (int k = 1; k <= 4; ++k) {
    // The thin arm is cut into fifths of about 34 px. Dots sit on the first four marks; the fifth
    // is where the thick post starts.
    float o = r * 0.35f * float(k) / 5.0f;
    for (glm::vec2 d : {glm::vec2(o, 0), glm::vec2(-o, 0), glm::vec2(0, o), glm::vec2(0, -o)}) img.disc(c + d, 3.5f, ink);
  }
  img.disc(c, 2.5f, {0.85f, 0.1f, 0.05f, 1});
  return img;
}

Image crosshair() {
  Image img(64, 64);
  glm::vec2 c(32);
  for (glm::vec2 d : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)})
    img.line(c + d * 8.0f, c + d * 22.0f, 3, kWhite);
  img.disc(c, 2, kWhite);
  return img;
}

Image aimIndicator() {
  Image img(64, 64);
  img.ring({32, 32}, 20, 25, kWhite);
  img.disc({32, 32}, 4, kWhite);
  return img;
}

Image button(glm::vec4 top, glm::vec4 bottom, bool pressed) {
  Image img(256, 96);
  Image grad(256, 96);
  grad.verticalGradient(pressed ? bottom : top, pressed ? top : bottom);
  img.shape(
      [&](float x, float y) {
        // Signed distance to a rounded box of half-size 120 x 40 with corner radius 20, taken from
        // the inner box of 100 x 20. At (248, 48) q is (20, -20) and the result 20 + 0 - 20 = 0,
        // on the edge; at the centre it is -40.
        glm::vec2 q = glm::abs(glm::vec2(x, y) - glm::vec2(128, 48)) - glm::vec2(120 - 20, 40 - 20);
        return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - 20;
      },
      kWhite);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 256; ++x) {
      glm::vec4 p = img.get(x, y);
      // Colour comes from the gradient and alpha from the white shape, which keeps the shape's
      // edge coverage.
      img.set(x, y, glm::vec4(glm::vec3(grad.get(x, y)), p.a));
    }
  // The frame has to follow the loop, which replaces the colour of all pixels. Its rectangle and
  // radius match the outline above.
  img.roundedFrame({8, 8}, {248, 88}, 20, 4, {1, 1, 1, 0.5f});
  return img;
}

Image panel(glm::vec4 fill) {
  Image img(256, 256);
  img.roundedRect({4, 4}, {252, 252}, 24, fill);
  img.roundedFrame({4, 4}, {252, 252}, 24, 5, {0.85f, 0.7f, 0.35f, 1});
  return img;
}

Image padlock() {
  Image img(128, 128);
  img.ring({64, 52}, 22, 32, {0.75f, 0.75f, 0.78f, 1});
  img.rect({40, 52}, {48, 64}, {0.75f, 0.75f, 0.78f, 1});
  img.rect({80, 52}, {88, 64}, {0.75f, 0.75f, 0.78f, 1});
  // The shackle is a full ring reaching down to y = 84. The body is drawn after it and covers
  // everything below y = 60, so only the arch shows.
  img.roundedRect({28, 60}, {100, 116}, 10, kGold);
  img.disc({64, 82}, 8, {0.2f, 0.15f, 0.05f, 1});
  img.line({64, 84}, {64, 102}, 7, {0.2f, 0.15f, 0.05f, 1});
  return img;
}

float starDist(glm::vec2 p, glm::vec2 c, float r) {
  glm::vec2 d = p - c;
  float a = std::atan2(d.y, d.x) + 1.5708f;
  // Position within one fifth of a turn (1.2566 rad), from 0 to 1. Adding 31.4159, which is 25
  // whole fifths, makes the angle positive for fmod without shifting the pattern.
  float k = std::fmod(a + 31.4159f, 1.2566f) / 1.2566f;
  // The radius is r at k = 0 or 1 (a tip) and 0.45 r at k = 0.5 (a notch). The quarter turn added
  // to the angle puts one tip straight up.
  float rr = glm::mix(r * 0.45f, r, std::fabs(k * 2 - 1));
  // The gap is measured along the ray from the centre, so its sign is exact but its size is not
  // the true distance to the slanted edge.
  return glm::length(d) - rr;
}

Image levelMarker(int state) {  // 0 open, 1 locked, 2 done
  Image img(128, 128);
  // A state other than 1 or 2 gets the wooden fill and no symbol.
  glm::vec4 fill = state == 1 ? glm::vec4(0.35f, 0.35f, 0.35f, 1) : state == 2 ? kGreen : kWood;
  img.disc({64, 64}, 58, {0, 0, 0, 0.6f});
  img.disc({64, 64}, 52, fill);
  img.ring({64, 64}, 48, 54, kGold);
  if (state == 2) img.shape([](float x, float y) { return starDist({x, y}, {64, 64}, 30); }, kGold);
  if (state == 1) {
    img.ring({64, 54}, 12, 18, kWhite);
    img.roundedRect({44, 56}, {84, 88}, 6, kWhite);
  }
  return img;
}

Image bloodOverlay() {
  Image img(512, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      glm::vec2 p = glm::vec2(float(x), float(y)) / 512.0f - 0.5f;
      // Reaches 1 at the middle of a side and about 1.41 in the corners.
      float edge = glm::length(p) * 2.0f;
      float n = fbm(float(x) / 40.0f, float(y) / 40.0f, 4, 31u);
      // Noise makes the border ragged. With n = 0.5 the red starts at edge 0.65 and is full at
      // 1.05; at the centre n would have to pass 1.58 to show.
      float a = glm::clamp((edge + n * 0.6f - 0.95f) * 2.5f, 0.0f, 1.0f);
      img.set(x, y, {0.55f + 0.2f * n, 0.02f, 0.02f, a * 0.9f});
    }
  return img;
}

// The names are matched exactly, and an unknown kind returns the image with nothing drawn. A new
// icon needs a branch here and its name in the list in generateInterface.
Image icon(const std::string& kind) {
  Image img(128, 128);
  glm::vec2 c(64);
  if (kind == "coin") {
    img.disc(c, 54, kGold);
    img.ring(c, 40, 46, {0.75f, 0.55f, 0.1f, 1});
    img.line({64, 40}, {64, 88}, 10, {0.75f, 0.55f, 0.1f, 1});
  } else if (kind == "ammo") {
    for (int i = 0; i < 3; ++i) {
      float x = 34 + 30 * float(i);
      img.roundedRect({x - 9, 44}, {x + 9, 108}, 3, {0.8f, 0.6f, 0.25f, 1});
      img.disc({x, 44}, 9, {0.8f, 0.6f, 0.25f, 1});
    }
  } else if (kind == "timer") {
    img.ring(c, 42, 52, kWhite);
    img.line(c, {64, 30}, 8, kWhite);
    img.line(c, {88, 64}, 8, kWhite);
  } else if (kind == "thermal") {
    img.disc(c, 52, {0.1f, 0.05f, 0.2f, 1});
    img.disc(c, 38, {0.9f, 0.2f, 0.05f, 1});
    img.disc(c, 24, {1.0f, 0.8f, 0.1f, 1});
    img.disc(c, 10, kWhite);
  } else if (kind == "pause") {
    img.roundedRect({36, 28}, {56, 100}, 5, kWhite);
    img.roundedRect({72, 28}, {92, 100}, 5, kWhite);
  } else if (kind == "home") {
    img.shape([](float x, float y) { return std::max(std::fabs(x - 64) * 0.8f + (y - 64) * 0.9f - 10, 14.0f - y); }, kWhite);
    img.rect({36, 62}, {92, 106}, kWhite);
    img.rect({56, 80}, {72, 106}, {0, 0, 0, 1});
  } else if (kind == "restart") {
    img.shape([&](float x, float y) {
      glm::vec2 d(x - 64, y - 64);
      float ring = std::fabs(glm::length(d) - 40) - 7;
      // The large positive value puts a wedge of the circle outside the shape, which opens the
      // ring between 2.4 rad and pi.
      return std::atan2(d.y, d.x) > 2.4f ? 1e3f : ring;
    }, kWhite);
    img.shape([](float x, float y) { return std::max({(x - 20), -(y - 40), (y - 40) - (x - 20) * -1.0f - 28}); }, kWhite);
  } else if (kind == "next") {
    // Taking the maximum of several edges keeps only the area inside all of them: here a triangle
    // with its tip at (100, 64) and its base at x = 34.
    img.shape([](float x, float y) { return std::max(std::fabs(y - 64) - (100 - x) * 0.7f, 34 - x); }, kWhite);
  } else if (kind == "settings") {
    img.shape([&](float x, float y) {
      glm::vec2 d(x - 64, y - 64);
      float a = std::atan2(d.y, d.x);
      // The sign of cos(8a) switches the radius between 52 and 36, giving eight square teeth.
      return glm::length(d) - (44 + 8 * (std::cos(a * 8) > 0 ? 1.0f : -1.0f));
    }, kWhite);
    img.disc(c, 16, {0, 0, 0, 1});
  } else if (kind == "sound") {
    img.rect({24, 48}, {48, 80}, kWhite);
    img.shape([](float x, float y) { return std::max(std::fabs(y - 64) - (x - 30) * 0.9f, std::fabs(x - 56) - 12); }, kWhite);
    img.ring({60, 64}, 34, 40, kWhite);
  } else if (kind == "zoom") {
    img.ring({54, 54}, 28, 38, kWhite);
    img.line({82, 82}, {108, 108}, 14, kWhite);
  } else if (kind == "fire") {
    img.ring(c, 36, 44, {1, 0.3f, 0.2f, 1});
    img.disc(c, 14, {1, 0.3f, 0.2f, 1});
  } else if (kind == "reload") {
    img.ring(c, 34, 44, kWhite);
    img.shape([](float x, float y) { return std::max(std::fabs(x - 96) - (y - 44) * 0.6f, y - 70); }, kWhite);
  } else if (kind == "breath") {
    // Scaling x by 1.2 turns the circle into an ellipse 28 high and about 23 wide from its centre,
    // so the two overlap between x = 57 and 71.
    img.shape([](float x, float y) { return glm::length(glm::vec2((x - 48) * 1.2f, y - 64)) - 28; }, {0.6f, 0.85f, 1, 1});
    img.shape([](float x, float y) { return glm::length(glm::vec2((x - 80) * 1.2f, y - 64)) - 28; }, {0.6f, 0.85f, 1, 1});
  } else if (kind == "star") {
    img.shape([](float x, float y) { return starDist({x, y}, {64, 66}, 56); }, kGold);
  } else if (kind == "gun") {
    img.rect({14, 54}, {114, 64}, kWhite);
    img.rect({40, 44}, {80, 52}, kWhite);
    img.line({30, 64}, {20, 92}, 14, kWhite);
  }
  return img;
}

Image radarMap() {
  Image img(256, 256);
  glm::vec2 c(128);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float d = glm::length(glm::vec2(float(x), float(y)) + 0.5f - c);
      // Pixels outside the dial are left untouched. The gold ring drawn last spans 122 to 128 and
      // covers this cut.
      if (d > 124) continue;
      float g = 0.55f + 0.45f * fbm(float(x) / 30.0f, float(y) / 30.0f, 3, 41u);
      img.set(x, y, {0.10f * g, 0.30f * g, 0.12f * g, 0.85f});
    }
  for (float r : {40.0f, 80.0f, 120.0f}) img.ring(c, r - 1.5f, r + 1.5f, {0.5f, 1, 0.5f, 0.5f});
  img.line({128, 6}, {128, 250}, 2, {0.5f, 1, 0.5f, 0.35f});
  img.line({6, 128}, {250, 128}, 2, {0.5f, 1, 0.5f, 0.35f});
  img.ring(c, 122, 128, {0.85f, 0.7f, 0.35f, 1});
  return img;
}

Image bar(glm::vec4 fill, bool frame) {
  Image img(512, 48);
  // Back and fill share this outline, so a fill laid over the back lines up with it.
  img.roundedRect({2, 2}, {510, 46}, 20, fill);
  if (frame) img.roundedFrame({2, 2}, {510, 46}, 20, 4, {0.85f, 0.7f, 0.35f, 1});
  return img;
}

}  // namespace

void generateInterface(Output& out) {
  out.png(scopeOverlay(), "ui/scope_overlay.png");
  out.png(crosshair(), "ui/crosshair.png");
  out.png(aimIndicator(), "ui/aim_indicator.png");
  out.png(button({0.55f, 0.38f, 0.18f, 1}, {0.32f, 0.2f, 0.08f, 1}, false), "ui/button.png");
  out.png(button({0.55f, 0.38f, 0.18f, 1}, {0.32f, 0.2f, 0.08f, 1}, true), "ui/button_pressed.png");
  out.png(button({0.35f, 0.6f, 0.2f, 1}, {0.15f, 0.35f, 0.08f, 1}, false), "ui/button_green.png");
  out.png(button({0.4f, 0.4f, 0.4f, 1}, {0.2f, 0.2f, 0.2f, 1}, false), "ui/button_disabled.png");
  out.png(panel(kPanel), "ui/panel.png");
  // Opaque: nothing of the hunt may show through a panel window.
  out.png(panel({0.35f, 0.24f, 0.12f, 1}), "ui/panel_wood.png");
  out.png(padlock(), "ui/padlock.png");
  out.png(levelMarker(0), "ui/level_marker.png");
  out.png(levelMarker(1), "ui/level_marker_locked.png");
  out.png(levelMarker(2), "ui/level_marker_done.png");
  out.png(bloodOverlay(), "ui/blood_overlay.png");
  // The kind is also the file name: "coin" becomes ui/icon_coin.png.
  for (auto k : {"coin", "ammo", "timer", "thermal", "pause", "home", "restart", "next", "settings", "sound", "zoom",
                 "fire", "reload", "breath", "star", "gun"})
    out.png(icon(k), std::string("ui/icon_") + k + ".png");
  out.png(radarMap(), "ui/radar_map.png");
  {
    Image m(32, 32);
    m.disc({16, 16}, 10, {1, 0.25f, 0.15f, 1});
    m.ring({16, 16}, 10, 13, kWhite);
    // addRadarMarker writes this path into the animal prefabs, so the two must change together.
    out.png(m, "ui/radar_marker_animal.png");
    Image p(32, 32);
    p.shape([](float x, float y) { return std::max(std::fabs(x - 16) - (y - 4) * 0.45f, y - 28); }, kWhite);
    out.png(p, "ui/radar_player.png");
  }
  out.png(bar({0.1f, 0.1f, 0.1f, 0.8f}, true), "ui/loading_bar_back.png");
  out.png(bar({0.95f, 0.7f, 0.2f, 1}, false), "ui/loading_bar_fill.png");
  out.png(bar({0.8f, 0.1f, 0.1f, 1}, false), "ui/health_bar_fill.png");
  out.png(Image(8, 8, kWhite), "ui/white.png");
}

}  // namespace contentgen
