#pragma once

namespace game {

// The hit zones, the impact sound and the health holders, for scene files.
void RegisterDamageTypes();

}  // namespace game
