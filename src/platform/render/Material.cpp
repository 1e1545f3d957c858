/*
 * Looks up material properties by name without ever adding entries: a missing number or colour
 * gives the caller's fallback, a missing texture or cubemap a default handle.
 */
#include "platform/render/Material.h"

#include <array>
#include <string_view>

namespace platform {

float Material::getFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

glm::vec4 Material::getColor(const std::string& name, glm::vec4 fallback) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? fallback : it->second;
}

TextureHandle Material::getTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? TextureHandle{} : it->second;
}

CubemapHandle Material::getCubemap(const std::string& name) const {
  auto it = cubemaps_.find(name);
  return it == cubemaps_.end() ? CubemapHandle{} : it->second;
}

// The match is exact and case-sensitive. A new shader name has to be added to this list, and the
// array size raised with it.
bool Material::isKnownShader(const std::string& name) {
  static constexpr std::array<std::string_view, 11> kNames = {
      "lit", "cutout", "terrain", "unlit", "transparent", "thermal", "water", "scopelens", "skybox", "ui", "particles"};
  for (auto n : kNames)
    if (n == name) return true;
  return false;
}

}  // namespace platform
