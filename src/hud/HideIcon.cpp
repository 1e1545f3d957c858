/*
 * Keeps the icon's active flag opposite to this component's enabled state; an empty reference is
 * skipped.
 */
#include "hud/HideIcon.h"

#include "platform/core/GameObject.h"

namespace game {

void HideIcon::OnEnable() {
    if (platform::GameObject* i = icon.get()) i->SetActive(false);
}

void HideIcon::OnDisable() {
    if (platform::GameObject* i = icon.get()) i->SetActive(true);
}

}  // namespace game
