/*
 * Writes generated content below the root directory and keeps the tally. A successful write bumps
 * an atomic counter; a failed one records a message under the mutex and returns false, so several
 * threads can share one Output. Materials and prefabs go through json, which goes through bytes,
 * so each file is counted once.
 */
#include "output.h"

#include <fstream>

namespace contentgen {

void Output::fail(const std::string& message) {
  std::lock_guard lock(mutex_);
  errors_.push_back(message);
}

// Returns a copy made under the lock, so the caller can read it while other threads still add
// errors.
std::vector<std::string> Output::errors() const {
  std::lock_guard lock(mutex_);
  return errors_;
}

bool Output::model(const Model& m, const std::string& contentPath) {
  std::string err;
  if (!writeGltf(m, path(contentPath), contentPath, err)) {
    fail(err);
    return false;
  }
  wrote();
  return true;
}

bool Output::bytes(const std::vector<uint8_t>& data, const std::string& contentPath) {
  auto file = path(contentPath);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  // Closed before the check because closing flushes the remaining data, and a failure there, as on
  // a full disk, shows only afterwards. A directory that could not be created ends up here as
  // well.
  f.close();
  if (!f) {
    fail(file.string() + ": write failed");
    return false;
  }
  wrote();
  return true;
}

bool Output::json(const nlohmann::json& j, const std::string& contentPath) {
  std::string s = j.dump(1) + "\n";
  return bytes(std::vector<uint8_t>(s.begin(), s.end()), contentPath);
}

bool Output::png(const Image& img, const std::string& contentPath) {
  std::string err;
  if (!writePng(img, path(contentPath), err)) {
    fail(err);
    return false;
  }
  wrote();
  return true;
}

bool Output::jpeg(const Image& img, const std::string& contentPath, int quality) {
  std::string err;
  if (!writeJpeg(img, path(contentPath), quality, err)) {
    fail(err);
    return false;
  }
  wrote();
  return true;
}

bool Output::modelWithPrefab(const Model& m, const std::string& contentPath, const std::string& prefabPath) {
  bool ok = model(m, contentPath);
  // json stands first so that the prefab is written even when the model failed, and both errors
  // are recorded.
  return json(prefabJson(m, contentPath), prefabPath) && ok;
}

bool Output::material(const std::string& contentPath, const std::string& shader, glm::vec4 color,
                      const std::string& texture, const nlohmann::json& floats, const std::string& cubemap) {
  nlohmann::json j = {{"shader", shader},
                      {"floats", floats},
                      {"colors", {{"_Color", {color.r, color.g, color.b, color.a}}}},
                      {"textures", nlohmann::json::object()}};
  // Without a texture "textures" stays an empty object, whereas "cubemaps" is absent without a
  // cubemap.
  if (!texture.empty()) j["textures"]["_MainTex"] = texture;
  if (!cubemap.empty()) j["cubemaps"] = {{"_Cube", cubemap}};
  return json(j, contentPath);
}

}  // namespace contentgen
