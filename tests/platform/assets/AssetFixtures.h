#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <spdlog/logger.h>
#include <tiny_gltf.h>

// Fixtures for the asset tests: every file is made in code in a fresh temp dir.
namespace assets_test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir();
    ~TempDir();
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& rel) const { return path_ / rel; }

private:
    fs::path path_;
};

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes);
void WriteText(const fs::path& file, const std::string& text);
std::vector<std::uint8_t> ReadBytes(const fs::path& file);

// w*h RGBA8 pixels; pixel (x, y) = (x*40, y*40, 200, 255) unless `fill` is given.
std::vector<std::uint8_t> Pixels(int w, int h);
std::vector<std::uint8_t> PngBytes(int w, int h, const std::vector<std::uint8_t>& rgba);
std::vector<std::uint8_t> PngBytes(int w, int h);
std::vector<std::uint8_t> JpegBytes(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b);
void WriteGray16Png(const fs::path& file, int w, int h, const std::vector<std::uint16_t>& values);
// 16-bit PCM; `samples` interleaved.
void WriteWav(const fs::path& file, int rate, int channels, const std::vector<std::int16_t>& samples);
// The same in another libsndfile format (SF_FORMAT_FLAC | SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_VORBIS).
void WriteSound(const fs::path& file, int format, int rate, int channels, const std::vector<std::int16_t>& samples);

// Builds a glTF model with one embedded buffer.
class GltfBuilder {
public:
    GltfBuilder();
    int Accessor(const void* data, size_t bytes, int componentType, int type, size_t count);
    int Floats(const std::vector<float>& v, int type);  // count derived from type
    int Indices(const std::vector<std::uint16_t>& v);
    int Node(const std::string& name, std::vector<int> children = {});
    std::string Text();  // glTF JSON, buffers as data URIs
    tinygltf::Model model;

private:
    std::vector<unsigned char>& buffer() { return model.buffers[0].data; }
};

// Captures spdlog's default logger output for the life of the object.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string text() const { return out_.str(); }
    int Count(const std::string& level) const;

private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace assets_test
