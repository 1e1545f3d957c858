#pragma once

namespace game {

// Registers every component type of the rifle, the bullet and the follow shot (idempotent;
// the engine's physics, animation and audio types first).
void RegisterWeaponTypes();

// Layer mask of the bullet sweeps and the aim ray: every layer but 2, 4, 26, 27 and 29.
inline constexpr unsigned kShotLayerMask = 0xd3ffffebu;

}  // namespace game
