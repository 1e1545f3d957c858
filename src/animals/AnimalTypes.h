#pragma once

namespace game {
// Registers the animal components and the engine's animal AI they work with.
void RegisterAnimalTypes();
}  // namespace game
