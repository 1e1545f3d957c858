#include "hud/BreathGauge.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "weapon/Gun.h"

namespace game {

void BreathGauge::Update() {
    const Gun* gun = Gun::instance.get();
    const bool hold = gun && gun->Zooming && platform::Input::GetButton("Hold Breath");
    platform::GameObject* go = bar.get();
    platform::Image* img = spent.get();
    if (!go || !img) return;
    // A new breath starts full; the bar empties once per breath and stays away until it is let go.
    if (hold != holding_) {
        img->fillAmount = 0.f;
        go->SetActive(hold);
    }
    holding_ = hold;
}

float BreathGauge::left() const {
    const platform::GameObject* go = bar.get();
    const platform::Image* img = spent.get();
    return go && img && go->activeInHierarchy() ? 1.f - img->fillAmount : 0.f;
}

}  // namespace game
