// Where generated files go, and the error list shared by the worker threads.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "image.h"
#include "model.h"

namespace contentgen {

struct Options {
  std::string gameIdPrefix;  // prefix of the start-up pictures
  bool subset = false;       // one animal and one rifle only (sanitizer runs)
};

class Output {
 public:
  Output(std::filesystem::path root, Options options) : root_(std::move(root)), options_(std::move(options)) {}

  const Options& options() const { return options_; }
  std::filesystem::path path(const std::string& contentPath) const { return root_ / contentPath; }

  // Each returns false after recording an error naming the file.
  bool model(const Model& m, const std::string& contentPath);
  bool json(const nlohmann::json& j, const std::string& contentPath);
  bool png(const Image& img, const std::string& contentPath);
  bool jpeg(const Image& img, const std::string& contentPath, int quality);
  bool bytes(const std::vector<uint8_t>& data, const std::string& contentPath);
  // Model plus its prefab (prefabs/<prefabName>.json).
  bool modelWithPrefab(const Model& m, const std::string& contentPath, const std::string& prefabPath);
  // Material JSON (see the material format).
  bool material(const std::string& contentPath, const std::string& shader, glm::vec4 color,
                const std::string& texture = {}, const nlohmann::json& floats = nlohmann::json::object(),
                const std::string& cubemap = {});

  void fail(const std::string& message);
  std::vector<std::string> errors() const;
  size_t fileCount() const { return files_; }

 private:
  void wrote() { ++files_; }
  std::filesystem::path root_;
  Options options_;
  mutable std::mutex mutex_;
  std::vector<std::string> errors_;
  std::atomic<size_t> files_{0};
};

// One category of content each; they run on their own threads.
void generateTerrain(Output& out);
void generateProps(Output& out);
void generateAnimals(Output& out);
void generateWeapons(Output& out);
void generateInterface(Output& out);
void generateMenuArt(Output& out);
void generateSky(Output& out);
void generateSounds(Output& out);
void generateStartup(Output& out);

}  // namespace contentgen
