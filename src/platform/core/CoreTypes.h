#pragma once

namespace platform {
// Registers the engine core's own component types (Component, Behaviour, Transform).
void RegisterCoreTypes();
}  // namespace platform
