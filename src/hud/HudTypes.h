#pragma once

namespace game {

// Registers the HUD components (brenk_GamePlay_UI_Handler, TypingText,
// UITextTypeWriter, AutoType, Typing, LiveScene, ThermalCamView, ScoreManager)
// and the
// engine types they stand on. Safe to call more than once.
void RegisterHudTypes();

}  // namespace game
