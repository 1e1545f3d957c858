#pragma once

namespace platform {
// Registers AudioSource and AudioListener for scene files (idempotent; core types first).
void RegisterAudioTypes();
}  // namespace platform
