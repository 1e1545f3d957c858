#pragma once

namespace game {

// Registers the visual extras (the planar mirror); idempotent, the render types first.
void RegisterEffectsTypes();

}  // namespace game
