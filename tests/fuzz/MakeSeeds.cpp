// Seeds the fuzz corpora with the formats the generated content lacks: OGG and FLAC made from
// its WAVs, text glTF (base64 buffers) made from its .glb files. Usage: make_fuzz_seeds CONTENT_DIR SOUND_DIR GLTF_DIR
#include <sndfile.h>
#include <tiny_gltf.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool Convert(const fs::path& wav, const fs::path& out, int format) {
    SF_INFO in{};
    SNDFILE* src = sf_open(wav.c_str(), SFM_READ, &in);
    if (!src) return false;
    std::vector<float> samples(static_cast<size_t>(in.frames * in.channels));
    sf_readf_float(src, samples.data(), in.frames);
    sf_close(src);
    SF_INFO info{};
    info.samplerate = in.samplerate;
    info.channels = in.channels;
    info.format = format;
    SNDFILE* dst = sf_open(out.c_str(), SFM_WRITE, &info);
    if (!dst) return false;
    // A second of sound is enough for a seed and keeps the inputs small.
    sf_count_t frames = std::min<sf_count_t>(in.frames, in.samplerate);
    sf_writef_float(dst, samples.data(), frames);
    sf_close(dst);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_fuzz_seeds CONTENT_DIR SOUND_DIR GLTF_DIR\n");
        return 2;
    }
    const fs::path content = argv[1], sounds = argv[2], models = argv[3];
    fs::create_directories(sounds);
    fs::create_directories(models);
    int made = 0, wavs = 0, gltfs = 0;
    for (const auto& e : fs::recursive_directory_iterator(content)) {
        const fs::path& p = e.path();
        if (p.extension() == ".wav" && wavs < 4) {
            ++wavs;
            made += Convert(p, sounds / (p.stem().string() + ".ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS);
            made += Convert(p, sounds / (p.stem().string() + ".flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
        } else if (p.extension() == ".glb" && e.file_size() < 128 * 1024 && gltfs < 6) {
            tinygltf::TinyGLTF io;
            tinygltf::Model model;
            std::string err, warn;
            if (!io.LoadBinaryFromFile(&model, &err, &warn, p.string())) continue;
            ++gltfs;
            made += io.WriteGltfSceneToFile(&model, (models / (p.stem().string() + ".gltf")).string(), true, true,
                                            false, false);
        }
    }
    std::printf("make_fuzz_seeds: %d seeds\n", made);
    return made > 0 ? 0 : 1;
}
