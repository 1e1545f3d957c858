// Pictures of the animals on their AI in the shipped gameplay scene.
#pragma once
#include <filesystem>

namespace platform {
class GpuContext;
class Renderer;
}  // namespace platform

// Writes, into `out`, herd_flight.png (mission 20's herd running from a shot, through a
// rifle's scope), dog_closing.png (mission 17's dog charging the hunter, through the scope),
// island_planks.png and island_bridge.png (the crossings to the lake's island in missions 23
// and 20); 0 on success.
int WriteWildlifePictures(platform::GpuContext& context, platform::Renderer& renderer, const std::filesystem::path& out,
                          const std::filesystem::path& dataDir);
