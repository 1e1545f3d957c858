// glTF text and .glb: any bytes are refused with a reason or give a model whose indices hold.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/assets/GltfDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No root on disk: an external buffer or picture has nothing to load.
    auto noTexture = [](const std::string& path) {
        platform::AssetResult<platform::TextureData> r;
        r.error = path + ": not loaded while fuzzing";
        return r;
    };
    platform::ModelData model;
    std::string reason;
    if (platform::GltfDecoder::Decode(data, size, "models/fuzz.glb", "/nonexistent-fuzz-root", noTexture, &model,
                                      &reason)) {
        for (const auto& node : model.nodes)
            if (node.parent >= static_cast<int>(model.nodes.size())) __builtin_trap();
    } else if (reason.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
