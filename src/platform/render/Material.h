/*
 * Holds a shader name and four separate maps of properties, one per value type, so the same name
 * can exist in several of them. Setters add or replace an entry, getters read without inserting,
 * and the map accessors let a caller walk through everything that was set. Copying a material
 * copies its maps, so changing the copy leaves the original alone.
 */
#pragma once
// A material: a shader by name plus named properties. Names follow the
// material JSON ("_Color", "_MainTex", "_Glossiness", "_Cube", ...).

#include <map>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

namespace platform {

class Material {
 public:
  Material() = default;
  explicit Material(std::string shader) : shader_(std::move(shader)) {}

  const std::string& shader() const { return shader_; }
  // Properties are kept when the shader changes, and the name isn't checked here.
  void setShader(std::string shader) { shader_ = std::move(shader); }

  void setFloat(const std::string& name, float v) { floats_[name] = v; }
  void setColor(const std::string& name, glm::vec4 v) { colors_[name] = v; }
  // Storing a default handle doesn't remove the entry: getTexture then answers as if it were
  // unset, but textures() still lists it.
  void setTexture(const std::string& name, TextureHandle t) { textures_[name] = t; }
  void setCubemap(const std::string& name, CubemapHandle c) { cubemaps_[name] = c; }

  float getFloat(const std::string& name, float fallback = 0.0f) const;
  glm::vec4 getColor(const std::string& name, glm::vec4 fallback = glm::vec4(1.0f)) const;
  TextureHandle getTexture(const std::string& name) const;
  CubemapHandle getCubemap(const std::string& name) const;
  // Tells a stored value apart from getFloat's fallback.
  bool hasFloat(const std::string& name) const { return floats_.count(name) != 0; }

  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, glm::vec4>& colors() const { return colors_; }
  const std::map<std::string, TextureHandle>& textures() const { return textures_; }
  const std::map<std::string, CubemapHandle>& cubemaps() const { return cubemaps_; }

  // The shader names the renderer knows; anything else draws with the error shader.
  static bool isKnownShader(const std::string& name);

 private:
  std::string shader_ = "lit";
  std::map<std::string, float> floats_;
  std::map<std::string, glm::vec4> colors_;
  std::map<std::string, TextureHandle> textures_;
  std::map<std::string, CubemapHandle> cubemaps_;
};

}  // namespace platform
