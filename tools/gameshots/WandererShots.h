// Pictures of level 5's wanderers on their route and of the missions' top-view minimap.
#pragma once
#include <filesystem>

namespace platform {
class GpuContext;
class Renderer;
}  // namespace platform

// Writes, into `out`, wanderer_path.png (a stag of level 5 walking its route, seen by the hunter
// who stands beside the route) and minimap.png (level 5's HUD with the top view in its corner, the
// wanderers in it); 0 on success.
int WriteWandererPictures(platform::GpuContext& context, platform::Renderer& renderer, const std::filesystem::path& out,
                          const std::filesystem::path& dataDir);
