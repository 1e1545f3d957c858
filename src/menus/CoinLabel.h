#pragma once
// Shows the player's coins ("$ " and "Coins") on its text each time it is shown.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace game {

class CoinLabel : public platform::Behaviour {
public:
    platform::Ref<platform::Text> label;  // empty: the text on this object
    void OnEnable() override;
    static void Reflect(platform::TypeBuilder<CoinLabel>& t) { t.field("label", &CoinLabel::label); }
};

}  // namespace game
