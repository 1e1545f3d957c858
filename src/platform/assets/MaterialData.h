#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/assets/CubemapData.h"
#include "platform/assets/TextureData.h"

namespace platform {

// A material file: a shader name and named properties. Textures and cubemaps
// are loaded with the material; their asset paths are kept beside them.
struct MaterialData {
    struct TextureSlot {
        std::string path;
        std::shared_ptr<const TextureData> texture;
    };
    struct CubemapSlot {
        std::string path;
        std::shared_ptr<const CubemapData> cubemap;
    };

    std::string shader;
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec4> colors;
    std::map<std::string, TextureSlot> textures;
    std::map<std::string, CubemapSlot> cubemaps;
};

}  // namespace platform
