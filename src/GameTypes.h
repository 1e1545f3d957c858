#pragma once
// Every component type a game scene may name, the engine's and the game's: the one call the
// program and the picture tools make before loading a scene.

namespace game {

void RegisterGameTypes();

}  // namespace game
