#pragma once

namespace platform {
// Registers AnimalAI for scene files (idempotent; the nav and animation types first).
void RegisterAiTypes();
}  // namespace platform
