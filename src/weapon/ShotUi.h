#pragma once
// The screen widgets the shot writes are the UI's own: the aim indicator and the scope overlay
// are platform::Image, the distance, zone and rating labels platform::Text, the zoom slider a
// platform::Slider. The few steps they share live here.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

// Shows a label object and sets its text.
inline void ShowLabel(platform::GameObject* label, const std::string& text) {
    if (!label) return;
    label->SetActive(true);
    if (auto* t = label->GetComponent<platform::Text>()) t->SetText(text);
}

// Shows or hides an overlay picture together with the objects under it (the scope's black side
// bars hang under the lens so that they come and go with it).
inline void ShowOverlay(platform::Image* overlay, bool on) {
    if (!overlay) return;
    overlay->SetEnabled(on);
    for (platform::Transform* child : overlay->transform()->children()) child->gameObject()->SetActive(on);
}

}  // namespace game
