/*
 * Reads the stored coins only on enable, so a later change appears the next time the label is
 * enabled.
 */
#include "menus/CoinLabel.h"

#include <string>

#include "platform/device/KeyValueStore.h"
#include "state/Keys.h"

namespace game {

void CoinLabel::OnEnable() {
    platform::Text* t = label.get() ? label.get() : GetComponent<platform::Text>();
    if (t) t->SetText("$ " + std::to_string(platform::KeyValueStore::Current().GetInt(PrefKeys::Coins)));
}

}  // namespace game
