#pragma once

namespace game {

// Registers the first-person view and its input layers (idempotent; the engine's types first).
void RegisterViewTypes();

}  // namespace game
