// Pictures of a level's life in the shipped gameplay scene: its opening and its two endings, and
// the rifle chosen in the shop in the player's hands.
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

// Writes, into `out`, rifle0.png and rifle1.png (forest level 0 through the player's rig just after
// the objective's OK, with rifle 0 and with rifle 1 chosen) and rifles.png (the two side by side
// at half size); fails when the rifle corner of the two pictures looks the same. 0 on success.
int WriteRiflePictures(platform::GpuContext& context, platform::Renderer& renderer, const std::filesystem::path& out,
                       const std::filesystem::path& dataDir);
