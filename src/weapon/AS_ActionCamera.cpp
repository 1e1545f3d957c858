#include "weapon/AS_ActionCamera.h"

#include <spdlog/spdlog.h>

namespace game {

AS_ActionPreset* AS_ActionCamera::GetPresets() {
    spdlog::info("AS_ActionCamera.GetPresets: no action camera yet");
    return nullptr;
}

void AS_ActionCamera::ClearTarget() { spdlog::info("AS_ActionCamera.ClearTarget: no action camera yet"); }

}  // namespace game
