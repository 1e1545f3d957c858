// Pictures of an objective chain in the shipped gameplay scene: forest level 1.
#pragma once
#include <filesystem>

namespace platform {
class GpuContext;
class Renderer;
}  // namespace platform

// Writes, into `out`, minimap.png (the radar's arrow pointing to the first ring), objective_fade.png (the cover half-way through its fade between the first
// two objectives) and objective_banner.png (the banner that asks for the tank, with the tank and
// its fuel barrel in view); 0 on success.
int WriteObjectivePictures(platform::GpuContext& context, platform::Renderer& renderer, const std::filesystem::path& out,
                           const std::filesystem::path& dataDir);
