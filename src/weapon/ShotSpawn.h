#pragma once
// Copies a template kept in the player rig. Such templates sit inactive in the rig so they
// neither simulate nor show; the copy is switched on once it stands where it belongs.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace game {

platform::GameObject* SpawnFromTemplate(const platform::GameObject& templ, platform::Vector3 position,
                                        platform::Quaternion rotation);

}  // namespace game
