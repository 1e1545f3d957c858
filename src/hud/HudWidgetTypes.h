#pragma once

namespace game {

// Registers the small HUD widgets and the radar (idempotent; the UI and render types first).
void RegisterHudWidgetTypes();

}  // namespace game
