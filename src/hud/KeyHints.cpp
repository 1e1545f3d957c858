/*
 * Rebuilds the hint line every frame from the current bindings and rewrites the text only when the
 * result differs.
 */
#include "hud/KeyHints.h"

#include "platform/ui/Text.h"
#include "state/PlayerSettings.h"

namespace game {

std::string KeyHints::Line() {
    using A = PlayerSettings::Action;
    auto key = [](A a) { return PlayerSettings::KeyLabel(PlayerSettings::Key(a)); };
    return key(A::Reload) + " RELOAD   " + key(A::SwitchRifle) + " RIFLE   " + key(A::HoldBreath) +
           " HOLD BREATH   " + key(A::Scope) + " SCOPE   " + key(A::Pause) + " PAUSE";
}

void KeyHints::Update() {
    std::string line = Line();
    // The line always contains its fixed words, so it differs from the initially empty shown_ and
    // the first update writes it.
    if (line == shown_) return;
    shown_ = std::move(line);
    if (auto* text = GetComponent<platform::Text>()) text->SetText(shown_);
}

}  // namespace game
