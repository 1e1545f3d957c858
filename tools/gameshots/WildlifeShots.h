// Pictures of the animals on their AI in the shipped gameplay scene.
#pragma once
#include <filesystem>

namespace platform {
class GpuContext;
class Renderer;
}  // namespace platform

// Writes, into `out`, herd_flight.png (mission 20's herd running from a shot, through a
// rifle's scope) and dog_closing.png (mission 17's dog running at the hunter); 0 on success.
int WriteWildlifePictures(platform::GpuContext& context, platform::Renderer& renderer, const std::filesystem::path& out,
                          const std::filesystem::path& dataDir);
