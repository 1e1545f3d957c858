// Pictures of the lake mirror, the radar and the kill cam, each from the shipped gameplay scene.
#pragma once
#include <filesystem>

namespace platform {
class GpuContext;
class Renderer;
}  // namespace platform

// Writes, into `out`, hud_radar.png (the HUD at a level start with the radar showing the level's
// animals) and lake_low.png, lake_medium.png, lake_high.png (the lake from its near shore,
// mirroring the far one, at each mirror quality); 0 on success.
int WriteExtrasPictures(platform::GpuContext& context, platform::Renderer& renderer, const std::filesystem::path& out,
                      const std::filesystem::path& dataDir);
