/*
 * Makes the inputs for the asset tests with the real encoders and captures what the code under
 * test logs. The helpers that return bytes give back whole encoded files, so a test can cut or
 * alter them before passing them to WriteBytes. The helpers that write to a path create its parent
 * folders first. The model builder gathers its data in one buffer and hands out indices that later
 * calls and the test use to refer to earlier parts.
 */
#include "platform/assets/AssetFixtures.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

#include <png.h>
#include <sndfile.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <stb_image_write.h>
#include <turbojpeg.h>

namespace assets_test {

TempDir::TempDir() {
    std::random_device rd;
    // Two random numbers make a clash with another run unlikely. That matters because
    // create_directories accepts an existing folder without complaint.
    path_ = fs::temp_directory_path() / ("wildscope_assets_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload does not throw on a file system error, and an exception leaving a
    // destructor would end the program. A folder that cannot be removed is left behind.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes as given on platforms that would otherwise translate line
    // endings.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& file, const std::string& text) {
    WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> Pixels(int w, int h) {
    // The width is widened before multiplying, so the product is computed in size_t and not in
    // int.
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // The cast keeps the low eight bits, so the ramp wraps from the eighth column or row
            // on: x = 7 gives 280, stored as 24.
            p[0] = static_cast<std::uint8_t>(x * 40);
            p[1] = static_cast<std::uint8_t>(y * 40);
            p[2] = 200;
            p[3] = 255;
        }
    return px;
}

// stb gets only a pointer, so `rgba` must hold at least w * h * 4 bytes.
std::vector<std::uint8_t> PngBytes(int w, int h, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            // stb may deliver the file in several pieces, so each call appends to the vector
            // passed as context.
            auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

std::vector<std::uint8_t> PngBytes(int w, int h) {
    return PngBytes(w, h, Pixels(w, h));
}

std::vector<std::uint8_t> JpegBytes(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < px.size(); i += 3) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
    }
    tjhandle tj = tjInitCompress();
    // A null buffer with size 0 makes turbojpeg allocate the output itself, which is why it is
    // given back with tjFree after the copy.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Quality 95 without chroma subsampling keeps a plain colour close to the requested one; tests
    // can compare it with a small tolerance.
    if (tjCompress2(tj, px.data(), w, 0, h, TJPF_RGB, &jpeg, &size, TJSAMP_444, 95, 0) != 0)
        throw std::runtime_error(tjGetErrorStr2(tj));
    std::vector<std::uint8_t> out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

void WriteGray16Png(const fs::path& file, int w, int h, const std::vector<std::uint16_t>& values) {
    fs::create_directories(file.parent_path());
    png_image image;
    // libpng's simplified interface requires a zeroed structure with the version set before it is
    // used.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_LINEAR_Y;
    // The first 0 keeps 16 bits per sample instead of reducing to 8; the second says that the rows
    // are packed without gaps.
    if (!png_image_write_to_file(&image, file.c_str(), 0, values.data(), 0, nullptr))
        throw std::runtime_error(image.message);
}

void WriteWav(const fs::path& file, int rate, int channels, const std::vector<std::int16_t>& samples) {
    WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, channels, samples);
}

void WriteSound(const fs::path& file, int format, int rate, int channels, const std::vector<std::int16_t>& samples) {
    fs::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    // There is no handle after a failed open, so the reason is asked for with a null pointer.
    if (!sf) throw std::runtime_error(sf_strerror(nullptr));
    // The count here is single samples, not frames, so interleaved stereo passes its full size:
    // 1600 values make 800 frames. The size must be a multiple of `channels`.
    sf_write_short(sf, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(sf);
}

GltfBuilder::GltfBuilder() {
    model.asset.version = "2.0";
    model.buffers.emplace_back();
    model.scenes.emplace_back();
    model.defaultScene = 0;
}

// The buffer is padded to a multiple of four before the offset is taken, since glTF requires
// aligned data. Three 16-bit indices fill 6 bytes, for example, so the next view starts at 8. The
// returned index is what primitives and animations refer to.
int GltfBuilder::Accessor(const void* data, size_t bytes, int componentType, int type, size_t count) {
    while (buffer().size() % 4) buffer().push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer().size();
    view.byteLength = bytes;
    const auto* p = static_cast<const unsigned char*>(data);
    buffer().insert(buffer().end(), p, p + bytes);
    model.bufferViews.push_back(view);
    tinygltf::Accessor acc;
    acc.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
    acc.componentType = componentType;
    acc.type = type;
    acc.count = count;
    model.accessors.push_back(acc);
    return static_cast<int>(model.accessors.size()) - 1;
}

// The element count comes from the type: six floats as VEC3 give 6 / 3 = 2 elements. Values left
// over after the division are stored but not counted.
int GltfBuilder::Floats(const std::vector<float>& v, int type) {
    const int comps = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(type));
    return Accessor(v.data(), v.size() * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT, type,
                    v.size() / comps);
}

int GltfBuilder::Indices(const std::vector<std::uint16_t>& v) {
    return Accessor(v.data(), v.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                    v.size());
}

// The node is not added to the scene. The caller has to put the returned index into the scene's
// node list or into the `children` of another node.
int GltfBuilder::Node(const std::string& name, std::vector<int> children) {
    tinygltf::Node n;
    n.name = name;
    n.children = std::move(children);
    model.nodes.push_back(n);
    return static_cast<int>(model.nodes.size()) - 1;
}

std::string GltfBuilder::Text() {
    tinygltf::TinyGLTF writer;
    // Keep image URIs exactly as given instead of rewriting them.
    writer.SetImageWriter([](const std::string*, const std::string*, const tinygltf::Image*, bool,
                             std::string*, void*) { return false; },
                          nullptr);
    std::ostringstream out;
    writer.WriteGltfSceneToStream(&model, out, true, false);
    return out.str();
}

LogCapture::LogCapture() : previous_(spdlog::default_logger()) {
    // The sink writes to `out_` by reference, so this object must live as long as the logger is in
    // use.
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out_);
    // Count relies on this pattern: the level comes first on the line, followed by one space.
    sink->set_pattern("%l %v");
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
}

LogCapture::~LogCapture() {
    spdlog::set_default_logger(previous_);
}

// Only a level at the very start of a line counts, so a message that merely mentions an error is
// not included. spdlog writes levels in full, such as "warning".
int LogCapture::Count(const std::string& level) const {
    std::istringstream in(out_.str());
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (line.rfind(level + " ", 0) == 0) ++n;
    return n;
}

}  // namespace assets_test
