#pragma once

namespace game {

// Registers the action camera, its presets and CameraFollowRotate (idempotent).
void RegisterActionCameraTypes();

}  // namespace game
