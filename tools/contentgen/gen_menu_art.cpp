// Menu art: buttons in their normal, pressed and locked states, panels, level tiles, padlock,
// marker, coin, environment and mode cards, slider parts and the logo. One palette: dark forest
// green panels with a brass rim, khaki buttons, warm gold accents.
#include <cmath>
#include <string>

#include "output.h"
#include "random.h"

namespace contentgen {

namespace {

// Paints the menu pictures and writes them under ui/menu/, with generateMenuArt as the entry
// point. Buttons, panels and level tiles start from box, which lays down shadow, grained gradient
// and rim, and then add their own details; the picture cards go from landscape through card, which
// clips and frames them. Depth comes from stacking: a dark shape first, then a lighter one
// slightly higher or smaller, so the order of the calls matters. The painters sit in an unnamed
// namespace, which lets button, panel and padlock exist in the interface art as well without
// clashing at link time.
const glm::vec4 kBrass{0.86f, 0.70f, 0.36f, 1}, kBrassDark{0.55f, 0.42f, 0.18f, 1}, kInk{0.06f, 0.07f, 0.05f, 1},
    kWhite{1, 1, 1, 1};

// Unlike glm::mix this clamps t, and landscape relies on that for its sky. Calls with vec4
// variables also find glm::mix through their arguments, but this plain function wins over a
// template that matches equally well.
glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }

// A rounded box filled with a vertical gradient and a little grain, a brass rim and a soft
// highlight on the upper half.
Image box(int w, int h, float radius, glm::vec4 top, glm::vec4 bottom, glm::vec4 rim, float rimWidth,
          uint32_t seed, float grain = 0.05f) {
  Image img(w, h);
  // The shadow runs 3 pixels lower than the body at both ends, so a strip of it shows underneath.
  // At h = 84 the body covers y 3 to 78 and the shadow y 6 to 81.
  const glm::vec2 lo(3, 3), hi(float(w) - 3, float(h) - 3);
  // Drop shadow.
  img.roundedRect(lo + glm::vec2(0, 3), hi, radius, {0, 0, 0, 0.35f});
  // Holds the coverage of the body, so the gradient can be worked out per pixel and still follow
  // the rounded outline.
  Image mask(w, h);
  mask.roundedRect(lo, hi - glm::vec2(0, 3), radius, kWhite);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float a = mask.get(x, y).a;
      if (a <= 0) continue;
      float t = float(y) / float(h);
      // Noise is sampled three times as densely down as across, which stretches the grain
      // sideways. Subtracting 0.5 lets it darken as well as lighten.
      float n = fbm(float(x) / 18.0f, float(y) / 6.0f, 3, seed) - 0.5f;
      glm::vec4 c = mix(top, bottom, t);
      // With grain 0.05 and n between -0.5 and 0.5 the factor stays within 0.95 to 1.05. Alpha is
      // left alone, so translucent panels don't become blotchy.
      c = glm::vec4(glm::vec3(c) * (1.0f + n * grain * 2.0f), c.a);
      // Blends rather than sets, so partly covered edge pixels mix with the shadow already there.
      img.blend(x, y, c, a);
    }
  img.roundedFrame(lo, hi - glm::vec2(0, 3), radius, rimWidth, rim);
  // A thin light line one pixel inside the rim. The bottom inset is 3 larger because the body ends
  // 3 above hi, and the radius shrinks with the rim, 16 - 4 = 12, but not below 2.
  img.roundedFrame(lo + glm::vec2(rimWidth + 1), hi - glm::vec2(rimWidth + 1, rimWidth + 4), std::max(2.0f, radius - rimWidth),
                   1.5f, {1, 1, 1, 0.12f});
  return img;
}

Image button(int w, int h, int state) {  // 0 normal, 1 pressed, 2 locked
  if (state == 2) {
    Image img = box(w, h, 16, {0.36f, 0.36f, 0.34f, 1}, {0.22f, 0.22f, 0.21f, 1}, {0.5f, 0.5f, 0.48f, 1}, 3, 71);
    // Slanted hatching over the locked face. A stroke leans right by h on its way up, so the first
    // starts at -h; starting at 0 would leave the upper left corner bare.
    for (int k = -h; k < w; k += 18) img.line({float(k), float(h) - 8}, {float(k + h), 8}, 3, {0, 0, 0, 0.12f});
    return img;
  }
  // Pressed runs from dark at the top to light at the bottom, the reverse of normal, with a darker
  // rim. A state other than 1 or 2 is drawn as normal.
  if (state == 1)
    return box(w, h, 16, {0.30f, 0.34f, 0.14f, 1}, {0.44f, 0.48f, 0.22f, 1}, kBrassDark, 4, 72);
  return box(w, h, 16, {0.56f, 0.60f, 0.30f, 1}, {0.30f, 0.34f, 0.14f, 1}, kBrass, 4, 73);
}

Image panel(int w, int h, bool header) {
  Image img = box(w, h, 22, {0.09f, 0.13f, 0.09f, 0.94f}, {0.04f, 0.06f, 0.04f, 0.94f}, kBrass, 4, 74, 0.08f);
  if (header) {
    img.rect({12, 10}, {float(w) - 12, 66}, {0.86f, 0.70f, 0.36f, 0.16f});
    img.line({24, 68}, {float(w) - 24, 68}, 2, {0.86f, 0.70f, 0.36f, 0.7f});
  }
  // Brass corner studs.
  for (glm::vec2 c : {glm::vec2(18, 18), glm::vec2(float(w) - 18, 18), glm::vec2(18, float(h) - 21),
                      glm::vec2(float(w) - 18, float(h) - 21)}) {
    // Studs sit 15 pixels in from the body on all four sides. Their bottom offset is 21 instead of
    // 18 because the body stops 6 above the image's lower edge but 3 from the others.
    img.disc(c, 5, kBrassDark);
    img.disc(c - glm::vec2(1), 3, kBrass);
  }
  return img;
}

Image roundButton(int s, bool pressed) {
  Image img(s, s);
  glm::vec2 c(float(s) * 0.5f);
  // The 4 pixel margin makes room for the shadow, drawn 3 lower: at s = 96 r is 44 and the shadow
  // ends at 48 + 3 + 44 = 95.
  float r = float(s) * 0.5f - 4;
  img.disc(c + glm::vec2(0, 3), r, {0, 0, 0, 0.35f});
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float d = glm::length(glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - c);
      // Coverage for a one pixel soft edge: 1 from half a pixel inside the radius, 0.5 exactly on
      // it, 0 from half a pixel outside.
      float a = glm::clamp(r - d + 0.5f, 0.0f, 1.0f);
      if (a <= 0) continue;
      float t = float(y) / float(s);
      glm::vec4 col = pressed ? mix({0.28f, 0.32f, 0.13f, 1}, {0.42f, 0.46f, 0.2f, 1}, t)
                              : mix({0.56f, 0.6f, 0.3f, 1}, {0.28f, 0.32f, 0.13f, 1}, t);
      img.blend(x, y, col, a);
    }
  img.ring(c, r - 4, r, pressed ? kBrassDark : kBrass);
  return img;
}

Image levelTile(bool locked) {
  const int w = 170, h = 140;
  Image img = locked ? box(w, h, 18, {0.30f, 0.31f, 0.29f, 1}, {0.17f, 0.18f, 0.17f, 1}, {0.45f, 0.45f, 0.43f, 1}, 3, 75)
                     : box(w, h, 18, {0.52f, 0.58f, 0.27f, 1}, {0.24f, 0.30f, 0.11f, 1}, kBrass, 4, 76);
  // A faint reticle behind the number.
  glm::vec2 c(float(w) * 0.5f, float(h) * 0.5f - 2);
  glm::vec4 ink{0, 0, 0, 0.14f};
  img.ring(c, 40, 43, ink);
  img.line({c.x - 56, c.y}, {c.x - 20, c.y}, 3, ink);
  img.line({c.x + 20, c.y}, {c.x + 56, c.y}, 3, ink);
  img.line({c.x, c.y - 52}, {c.x, c.y - 18}, 3, ink);
  img.line({c.x, c.y + 18}, {c.x, c.y + 52}, 3, ink);
  return img;
}

Image selectFrame() {
  // 26 more than the level tile in both directions, a margin of 13 per side when centred on it.
  // The solid frame at 8 to 12 then lies just outside the tile, so a change of tile size has to be
  // carried over here.
  const int w = 196, h = 166;
  Image img(w, h);
  // Eight frames, two pixels wide and one pixel apart, overlap into a glow whose alpha climbs from
  // 0.12 at the outside to 0.82.
  for (int k = 0; k < 8; ++k)
    img.roundedFrame({float(k), float(k)}, {float(w - k), float(h - k)}, 24, 2, {1, 0.85f, 0.4f, 0.12f + 0.1f * float(k)});
  img.roundedFrame({8, 8}, {float(w) - 8, float(h) - 8}, 20, 4, {1, 0.88f, 0.45f, 1});
  return img;
}

Image padlock() {
  Image img(72, 84);
  const glm::vec4 steel{0.78f, 0.79f, 0.8f, 1}, shade{0.45f, 0.46f, 0.48f, 1};
  img.disc({36, 48}, 30, {0, 0, 0, 0.3f});
  img.ring({36, 30}, 13, 21, shade);
  img.ring({36, 29}, 14, 19, steel);
  img.rect({15, 29}, {22, 44}, steel);
  img.rect({50, 29}, {57, 44}, steel);
  // The dark copy reaches y 80 and the bright one y 76, which leaves a 4 pixel lip below. Both
  // follow the shackle so that they cover the ends of its legs.
  img.roundedRect({8, 38}, {64, 80}, 8, kBrassDark);
  img.roundedRect({9, 38}, {63, 76}, 8, kBrass);
  img.disc({36, 54}, 7, kInk);
  img.line({36, 56}, {36, 68}, 6, kInk);
  return img;
}

Image marker() {
  // A hunting pin: a gold drop with a small reticle, point downward.
  Image img(64, 80);
  auto drop = [](float x, float y) {
    glm::vec2 p(x - 32, y - 30);
    float circle = glm::length(p) - 24;
    // The max intersects two conditions: inside the slanted sides and below the circle's centre.
    // The sides are about 23 from the axis at the centre and meet at p.y = 46, that is y 76.
    float cone = std::max(std::fabs(p.x) * 1.1f + (p.y - 46) * 0.55f, -p.y);
    // The smaller value wins, which joins circle and point into one outline.
    return std::min(circle, cone);
  };
  img.shape([&](float x, float y) { return drop(x, y - 2); }, {0, 0, 0, 0.35f});
  img.shape(drop, kBrass);
  // Adding 4 shrinks the shape: the circle goes from radius 24 to 20. The slanted sides aren't
  // true distances, so the tip moves more, from y 76 to about 68.7.
  img.shape([&](float x, float y) { return drop(x, y) + 4; }, {0.95f, 0.8f, 0.3f, 1});
  img.ring({32, 30}, 9, 12, kInk);
  img.disc({32, 30}, 3, {0.8f, 0.12f, 0.05f, 1});
  return img;
}

Image coin() {
  Image img(64, 64);
  img.disc({32, 33}, 29, {0, 0, 0, 0.35f});
  img.disc({32, 31}, 28, kBrassDark);
  // One pixel higher and two smaller than the dark disc, so the rim shows 1 pixel at the top and 3
  // at the bottom.
  img.disc({32, 30}, 26, {0.98f, 0.80f, 0.28f, 1});
  img.ring({32, 30}, 19, 22, kBrassDark);
  img.line({32, 16}, {32, 44}, 5, kBrassDark);
  img.line({24, 23}, {40, 23}, 4, kBrassDark);
  img.line({24, 37}, {40, 37}, 4, kBrassDark);
  return img;
}

// A painted landscape: sky gradient, far hills, pines and a clearing, in forest or snow colours.
Image landscape(int w, int h, bool snow, uint32_t seed) {
  Image img(w, h);
  const glm::vec4 skyTop = snow ? glm::vec4(0.55f, 0.66f, 0.78f, 1) : glm::vec4(0.35f, 0.55f, 0.75f, 1);
  const glm::vec4 skyLow = snow ? glm::vec4(0.88f, 0.9f, 0.93f, 1) : glm::vec4(0.93f, 0.82f, 0.6f, 1);
  const glm::vec4 farHill = snow ? glm::vec4(0.72f, 0.76f, 0.82f, 1) : glm::vec4(0.33f, 0.45f, 0.38f, 1);
  const glm::vec4 nearHill = snow ? glm::vec4(0.9f, 0.92f, 0.95f, 1) : glm::vec4(0.27f, 0.4f, 0.16f, 1);
  const glm::vec4 pine = snow ? glm::vec4(0.16f, 0.24f, 0.22f, 1) : glm::vec4(0.08f, 0.2f, 0.1f, 1);
  // The gradient ends at 60% of the height, y 156 for h = 260; below that t exceeds 1 and the
  // clamp in mix holds skyLow.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.set(x, y, mix(skyTop, skyLow, float(y) / (float(h) * 0.6f)));
  // Sun glow.
  img.disc({float(w) * 0.72f, float(h) * 0.28f}, float(h) * 0.09f, {1, 0.97f, 0.85f, snow ? 0.6f : 0.9f});
  // Fills whole columns from the ridge line to the bottom edge, overwriting what is there, so
  // ridges must be drawn from far to near. The fixed 0.5 makes the noise a single profile along x.
  auto ridge = [&](float base, float amp, float scale, uint32_t s, glm::vec4 col) {
    for (int x = 0; x < w; ++x) {
      float top = float(h) * base - amp * fbm(float(x) / scale, 0.5f, 4, s);
      for (int y = std::max(0, int(top)); y < h; ++y) {
        float shade = 1.0f - 0.25f * float(y - int(top)) / float(h);
        img.set(x, y, glm::vec4(glm::vec3(col) * shade, 1));
      }
    }
  };
  ridge(0.62f, float(h) * 0.3f, float(w) * 0.25f, seed, farHill);
  ridge(0.80f, float(h) * 0.22f, float(w) * 0.18f, seed + 7, nearHill);
  // One stream feeds the trees and then the snowflakes. An extra draw inside the tree loop changes
  // the trees after it and all the flakes.
  Rng rng(seed);
  for (int i = 0; i < 26; ++i) {
    float x = rng.range(0, float(w));
    float base = float(h) * rng.range(0.66f, 0.98f);
    // The last factor makes trees standing lower in the picture, and so nearer, taller. At h = 260
    // heights run from about 27 to 87 pixels.
    float tall = float(h) * rng.range(0.16f, 0.34f) * (base / float(h));
    float half = tall * 0.28f;
    img.shapeIn([&](float px, float py) {
      float t = (base - py) / tall;  // 0 at the base, 1 at the tip
      if (t < 0 || t > 1) return 1.0f;
      // The width tapers to 0 at the tip, and the sine makes it swing between 75% and 100% of the
      // taper, which gives the tiers of boughs.
      float wv = half * (1 - t) * (0.75f + 0.25f * std::fabs(std::sin(t * 18.0f)));
      return std::fabs(px - x) - wv;
    }, pine, glm::vec2(x - half - 2, base - tall - 2), glm::vec2(x + half + 2, base + 2));
    if (snow)
      img.shapeIn([&](float px, float py) {
        float t = (base - py) / tall;
        // Snow lies on the top 45% of the tree. Its width factor of 0.7 stays under the boughs'
        // minimum of 0.75, so a dark fringe remains.
        if (t < 0.55f || t > 1) return 1.0f;
        return std::fabs(px - x) - half * (1 - t) * 0.7f;
      }, glm::vec4(0.95f, 0.97f, 1, 0.85f), glm::vec2(x - half, base - tall), glm::vec2(x + half, base));
  }
  if (snow)
    for (int i = 0; i < 220; ++i) img.disc({rng.range(0, float(w)), rng.range(0, float(h))}, rng.range(0.8f, 2.2f), {1, 1, 1, 0.8f});
  // Darken the lower edge where the card's label sits.
  for (int y = int(float(h) * 0.72f); y < h; ++y)
    for (int x = 0; x < w; ++x) img.blend(x, y, {0, 0, 0, 1}, 0.55f * float(y - int(float(h) * 0.72f)) / (float(h) * 0.28f));
  return img;
}

Image card(const Image& picture) {
  // The picture inside a rounded brass frame.
  const int w = picture.width(), h = picture.height();
  Image img(w, h);
  Image mask(w, h);
  mask.roundedRect({2, 2}, {float(w) - 2, float(h) - 2}, 18, kWhite);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (float a = mask.get(x, y).a; a > 0) img.blend(x, y, picture.get(x, y), a);
  // Same rectangle and radius as the mask, and drawn last, so the brass covers the edge where the
  // picture is clipped.
  img.roundedFrame({2, 2}, {float(w) - 2, float(h) - 2}, 18, 5, kBrass);
  return img;
}

Image modeCard() {
  // A stag on a ridge at dusk, seen through a reticle.
  Image img = landscape(400, 260, false, 91);
  const glm::vec4 ink{0.05f, 0.05f, 0.04f, 1};
  auto stag = [](float x, float y) {
    glm::vec2 p(x - 200, y - 150);
    float body = glm::length(glm::vec2(p.x / 46, p.y / 20)) - 1;
    // A strip 18 wide whose middle moves from p.x = 28 at the belly end to 50 at the top, which
    // leans the neck towards the head.
    float neck = std::max(std::fabs(p.x - 38 + (p.y + 18) * 0.5f) - 9, std::fabs(p.y + 20) - 22);
    float head = glm::length(glm::vec2((p.x - 56) / 15, (p.y + 44) / 9)) - 1;
    float legs = 1e3f;
    // Legs span p.y 12 to 56. Even the outer ones overlap the body, whose underside is at about
    // 13.5 there.
    for (float lx : {-34.0f, -22.0f, 24.0f, 34.0f}) legs = std::min(legs, std::max(std::fabs(p.x - lx) - 3.5f, std::fabs(p.y - 34) - 22));
    // The ellipse values are relative to their radii, so they are scaled up to roughly pixels
    // before being compared with neck and legs.
    return std::min({body * 18, neck, head * 9, legs});
  };
  img.shape(stag, ink);
  for (int side : {-1, 1}) {
    // Both antlers start inside the head ellipse, which leaves no gap.
    glm::vec2 b(250 + float(side) * 4, 104);
    img.line(b, b + glm::vec2(float(side) * 10, -34), 3.5f, ink);
    img.line(b + glm::vec2(float(side) * 5, -17), b + glm::vec2(float(side) * 20, -24), 3, ink);
    img.line(b + glm::vec2(float(side) * 8, -28), b + glm::vec2(float(side) * 22, -40), 3, ink);
  }
  glm::vec2 c(205, 140);
  const glm::vec4 red{0.85f, 0.12f, 0.05f, 0.9f};
  img.ring(c, 62, 66, red);
  img.line({c.x - 90, c.y}, {c.x - 24, c.y}, 3, red);
  img.line({c.x + 24, c.y}, {c.x + 90, c.y}, 3, red);
  img.line({c.x, c.y - 90}, {c.x, c.y - 24}, 3, red);
  img.line({c.x, c.y + 24}, {c.x, c.y + 90}, 3, red);
  return card(img);
}

Image cardBorder(int w, int h) {
  // At the 424 by 284 used below, this is 24 more than a 400 by 260 card both ways, so the glow
  // gets 12 pixels per side.
  Image img(w, h);
  for (int k = 0; k < 10; ++k)
    img.roundedFrame({float(k), float(k)}, {float(w - k), float(h - k)}, 26, 2, {1, 0.85f, 0.4f, 0.08f + 0.09f * float(k)});
  img.roundedFrame({10, 10}, {float(w) - 10, float(h) - 10}, 22, 5, {1, 0.9f, 0.5f, 1});
  return img;
}

Image logo() {
  // A scope reticle over crossed antlers: the game's mark.
  Image img(200, 200);
  glm::vec2 c(100, 100);
  img.disc(c, 92, {0.05f, 0.07f, 0.05f, 0.85f});
  img.ring(c, 80, 90, kBrass);
  img.ring(c, 62, 66, {0.86f, 0.70f, 0.36f, 0.6f});
  for (int side : {-1, 1}) {
    glm::vec2 b(100 + float(side) * 8, 128);
    glm::vec2 tip = b + glm::vec2(float(side) * 34, -76);
    img.line(b, tip, 7, {0.95f, 0.88f, 0.7f, 1});
    for (int k = 1; k <= 3; ++k) {
      glm::vec2 q = b + (tip - b) * (float(k) * 0.25f);
      // Tines leave at a quarter, half and three quarters of the beam and rise 12, 18 and 24. The
      // top one ends about 79.7 from the centre, right at the rim's inner radius of 80, so longer
      // tines would run across it.
      img.line(q, q + glm::vec2(float(side) * 26, -6.0f - 6 * float(k)), 5, {0.95f, 0.88f, 0.7f, 1});
    }
  }
  const glm::vec4 red{0.85f, 0.15f, 0.08f, 1};
  img.line({10, 100}, {58, 100}, 4, red);
  img.line({142, 100}, {190, 100}, 4, red);
  img.line({100, 10}, {100, 52}, 4, red);
  img.line({100, 148}, {100, 190}, 4, red);
  img.disc(c, 5, red);
  return img;
}

Image sliderKnob() {
  Image img(44, 44);
  img.disc({22, 24}, 19, {0, 0, 0, 0.4f});
  img.disc({22, 22}, 19, kBrassDark);
  img.disc({22, 21}, 16, kBrass);
  img.disc({22, 21}, 6, {0.98f, 0.9f, 0.6f, 1});
  return img;
}

Image slash() {
  Image img(96, 96);
  img.line({18, 18}, {78, 78}, 12, {0, 0, 0, 0.5f});
  img.line({16, 16}, {76, 76}, 8, {0.9f, 0.15f, 0.08f, 1});
  return img;
}

Image vignette() {
  Image img(256, 144);
  for (int y = 0; y < 144; ++y)
    for (int x = 0; x < 256; ++x) {
      glm::vec2 p((float(x) + 0.5f) / 256.0f - 0.5f, (float(y) + 0.5f) / 144.0f - 0.5f);
      float d = glm::length(p * glm::vec2(1.0f, 1.3f));
      // Clear up to d = 0.25, then about 0.4 at the left and right edges and 0.64 at top and
      // bottom, where the 1.3 stretch counts; corners hit the cap of 0.85.
      img.set(x, y, {0.02f, 0.03f, 0.02f, glm::clamp((d - 0.25f) * 1.6f, 0.0f, 0.85f)});
    }
  return img;
}

Image statBar(bool fill) {
  Image img(240, 20);
  // The fill covers y 2 to 17 and the back y 1 to 19, so laid over each other a thin edge of the
  // back stays visible.
  if (fill) {
    for (int x = 0; x < 240; ++x)
      for (int y = 2; y < 18; ++y) img.set(x, y, mix({0.95f, 0.7f, 0.22f, 1}, {0.55f, 0.78f, 0.25f, 1}, float(x) / 240.0f));
  } else {
    img.roundedRect({0, 1}, {240, 19}, 6, {0, 0, 0, 0.55f});
    img.roundedFrame({0, 1}, {240, 19}, 6, 1.5f, {0.86f, 0.70f, 0.36f, 0.6f});
  }
  return img;
}

}  // namespace

void generateMenuArt(Output& out) {
  const std::string d = "ui/menu/";
  // Indexed by the state number that button takes, so the order here must match it.
  const char* states[] = {"", "_pressed", "_locked"};
  for (int s = 0; s < 3; ++s) {
    out.png(button(320, 84, s), d + "button" + states[s] + ".png");
    out.png(button(220, 72, s), d + "button_small" + states[s] + ".png");
  }
  out.png(roundButton(96, false), d + "round.png");
  out.png(roundButton(96, true), d + "round_pressed.png");
  out.png(panel(760, 480, true), d + "panel.png");
  out.png(panel(600, 320, true), d + "dialog.png");
  out.png(panel(1180, 560, true), d + "panel_wide.png");
  out.png(panel(420, 520, true), d + "panel_tall.png");
  out.png(levelTile(false), d + "level_tile.png");
  out.png(levelTile(true), d + "level_tile_locked.png");
  out.png(selectFrame(), d + "level_select.png");
  out.png(padlock(), d + "padlock.png");
  out.png(marker(), d + "marker.png");
  out.png(coin(), d + "coin.png");
  out.png(card(landscape(400, 260, false, 81)), d + "env_forest.png");
  out.png(card(landscape(400, 260, true, 82)), d + "env_snow.png");
  out.png(modeCard(), d + "mode_hunting.png");
  out.png(cardBorder(424, 284), d + "card_border.png");
  out.png(logo(), d + "logo.png");
  out.png(sliderKnob(), d + "slider_knob.png");
  out.png(slash(), d + "slash.png");
  out.png(vignette(), d + "vignette.png");
  out.png(statBar(false), d + "stat_back.png");
  out.png(statBar(true), d + "stat_fill.png");
}

}  // namespace contentgen
