#pragma once

namespace game {

// The gameplay HUD's components, for scene files.
void RegisterHudTypes();

}  // namespace game
