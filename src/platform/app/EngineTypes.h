#pragma once

namespace platform {
// Registers every engine component type and the scene-file asset loaders (idempotent).
void RegisterEngineTypes();
}  // namespace platform
