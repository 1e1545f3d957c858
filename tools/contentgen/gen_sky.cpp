// Sky cubemaps (forest, snow), the scope lens reflection maps and the weather
// particle textures. A face is a 2D view of the direction sphere.
#include <cmath>

#include "output.h"
#include "random.h"

namespace contentgen {

namespace {

struct SkyLook {
  glm::vec3 zenith, horizon, ground, sun, mountains;
  glm::vec3 sunDir;
  float clouds;
};

// Direction through pixel (u, v) in [-1, 1] of a face (px nx py ny pz nz).
glm::vec3 faceDir(int face, float u, float v) {
  switch (face) {
    case 0: return glm::normalize(glm::vec3(1, -v, -u));
    case 1: return glm::normalize(glm::vec3(-1, -v, u));
    case 2: return glm::normalize(glm::vec3(u, 1, v));
    case 3: return glm::normalize(glm::vec3(u, -1, -v));
    case 4: return glm::normalize(glm::vec3(u, -v, 1));
    default: return glm::normalize(glm::vec3(-u, -v, -1));
  }
}

glm::vec3 skyColour(const SkyLook& s, glm::vec3 d, uint32_t seed) {
  float up = d.y;
  glm::vec3 c = up > 0 ? glm::mix(s.horizon, s.zenith, std::pow(up, 0.6f)) : glm::mix(s.horizon, s.ground, std::min(1.0f, -up * 4));
  // Distant mountain silhouettes near the horizon.
  float az = std::atan2(d.x, d.z);
  float ridge = 0.04f + 0.10f * fbm(az * 2.0f + 10.0f, 0.5f, 4, seed);
  if (up < ridge && up > -0.05f) c = glm::mix(c, s.mountains, 0.85f);
  if (up > 0.02f && s.clouds > 0) {
    glm::vec2 p = glm::vec2(d.x, d.z) / (up + 0.15f);
    float n = fbm(p.x * 1.5f, p.y * 1.5f, 5, seed + 5);
    float cl = glm::clamp((n - 0.5f) * 4.0f * s.clouds, 0.0f, 1.0f) * std::min(1.0f, up * 5);
    c = glm::mix(c, glm::mix(s.horizon, glm::vec3(1), 0.7f), cl * 0.8f);
  }
  float sd = glm::dot(d, glm::normalize(s.sunDir));
  c += s.sun * (std::pow(std::max(sd, 0.0f), 400.0f) * 2.0f + std::pow(std::max(sd, 0.0f), 8.0f) * 0.25f);
  return glm::clamp(c, 0.0f, 1.0f);
}

void cubemap(Output& out, const std::string& folder, const SkyLook& look, int size, uint32_t seed) {
  const char* names[6] = {"px", "nx", "py", "ny", "pz", "nz"};
  for (int f = 0; f < 6; ++f) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float u = (float(x) + 0.5f) / float(size) * 2 - 1, v = (float(y) + 0.5f) / float(size) * 2 - 1;
        img.set(x, y, glm::vec4(skyColour(look, faceDir(f, u, v), seed), 1));
      }
    out.png(img, folder + "/" + names[f] + ".png");
  }
}

}  // namespace

void generateSky(Output& out) {
  // The sun where the gameplay scene's light comes from (pitch 35, yaw 30): its disc and glow,
  // a deep zenith fading to a hazy horizon the fog matches, far ridges in the haze.
  SkyLook forest{{.20f, .40f, .70f}, {.66f, .74f, .82f}, {.42f, .46f, .42f}, {1, .9f, .7f}, {.50f, .58f, .62f}, {-0.41f, 0.574f, -0.709f}, 1.0f};
  SkyLook snow{{.55f, .60f, .66f}, {.82f, .83f, .85f}, {.70f, .72f, .75f}, {.9f, .9f, .95f}, {.55f, .58f, .62f}, {-0.3f, 0.25f, 0.9f}, 1.6f};
  cubemap(out, "sky/forest", forest, 256, 61);
  cubemap(out, "sky/snow", snow, 256, 62);
  // Lens reflections: small and blurry is what a lens shows.
  cubemap(out, "sky/scope_forest", forest, 32, 63);
  cubemap(out, "sky/scope_snow", snow, 32, 64);
  out.material("materials/sky_forest.json", "skybox", {1, 1, 1, 1}, {}, nlohmann::json::object(), "sky/forest");
  out.material("materials/sky_snow.json", "skybox", {1, 1, 1, 1}, {}, nlohmann::json::object(), "sky/snow");

  // Rain streak and snowflake sprites.
  Image rain(16, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 16; ++x) {
      float across = std::max(0.0f, 1.0f - std::fabs(float(x) + 0.5f - 8.0f) / 2.0f);
      float along = std::sin(3.14159f * float(y) / 63.0f);
      rain.set(x, y, {0.8f, 0.85f, 0.95f, across * along * 0.8f});
    }
  out.png(rain, "textures/effects/rain.png");
  Image flake(32, 32);
  flake.disc({16, 16}, 9, {1, 1, 1, 0.5f});
  flake.disc({16, 16}, 5, {1, 1, 1, 1});
  out.png(flake, "textures/effects/snowflake.png");
  out.material("materials/rain.json", "particles", {1, 1, 1, 0.7f}, "textures/effects/rain.png");
  out.material("materials/snowfall.json", "particles", {1, 1, 1, 0.9f}, "textures/effects/snowflake.png");
}

}  // namespace contentgen
