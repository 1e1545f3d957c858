/*
 * Fills by game time; once full, it switches off its own object along with the list.
 */
#include "hud/fillimage.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game {

void fillimage::Update() {
    platform::Image* img = image.get();
    if (!img) return;
    img->fillAmount = std::min(1.f, img->fillAmount + platform::Time::deltaTime * 0.125f);
    if (img->fillAmount < 1.f) return;
    gameObject()->SetActive(false);
    // Emptied now, so the next time the object is enabled the bar starts from zero.
    img->fillAmount = 0.f;
    for (const auto& item : ItemsToDisable)
        if (platform::GameObject* go = item.get()) {
            go->SetActive(false);
            spdlog::info("item false");
        }
}

}  // namespace game
