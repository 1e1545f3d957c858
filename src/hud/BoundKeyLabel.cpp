/*
 * Polls the button's key label every frame but touches the text only when the label changes.
 */
#include "hud/BoundKeyLabel.h"

#include "platform/ui/Text.h"
#include "state/PlayerSettings.h"

namespace game {

void BoundKeyLabel::Update() {
    std::string key = PlayerSettings::ButtonKeyLabel(button);
    // An empty first label equals the initial shown_, so written_ forces that first write.
    if (written_ && key == shown_) return;
    written_ = true;
    shown_ = std::move(key);
    if (auto* text = GetComponent<platform::Text>()) text->SetText(shown_);
}

}  // namespace game
