#pragma once

namespace game {

// Registers the level components (Timer, brenk_LevelsContoller,
// brenk_Level_Managerss, MissionController, ThermalButton, brenk_Game_Controller,
// WeatherAnchor) and
// the core, render and UI types they stand on. Safe to call more than once.
void RegisterLevelTypes();

}  // namespace game
