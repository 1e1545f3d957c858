// Pictures of the lake mirror, the radar and the kill cam, each from the shipped gameplay scene.
#pragma once
#include <filesystem>

namespace platform {
class GpuContext;
class Renderer;
}  // namespace platform

// Writes lake_low.png, lake_medium.png and lake_high.png (the lake from its near shore, mirroring
// the far one, at each mirror quality) into `out`; 0 on success.
int WriteLakePictures(platform::GpuContext& context, platform::Renderer& renderer, const std::filesystem::path& out,
                      const std::filesystem::path& dataDir);
