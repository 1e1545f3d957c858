#pragma once
// On a panel: its icon hides while the panel is open.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"

namespace game {

class HideIcon : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> icon;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(platform::TypeBuilder<HideIcon>& t) { t.field("icon", &HideIcon::icon); }
};

}  // namespace game
