// Pictures of a level's life in the shipped gameplay scene: its opening and its two endings.
#pragma once
#include <filesystem>

namespace platform {
class GpuContext;
class Renderer;
}  // namespace platform

// Writes, into `out`, objective.png (forest level 0 with its objective typed, before OK),
// goodjob.png (the same level just won, the story half revealed) and failed.png (the level run
// out of time); 0 on success.
int WriteLevelPictures(platform::GpuContext& context, platform::Renderer& renderer, const std::filesystem::path& out,
                       const std::filesystem::path& dataDir);
