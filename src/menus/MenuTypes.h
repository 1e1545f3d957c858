#pragma once

namespace game {

// Registers the menu, level-list and gun-shop components (and the engine types they use).
void RegisterMenuTypes();

}  // namespace game
