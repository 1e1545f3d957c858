#pragma once
// The container of the radar's icons; a child of the InnerMap object.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"

namespace game {

class MarkerGroup : public platform::Behaviour {
public:
    platform::UiRect* rect();

private:
    platform::Ref<platform::UiRect> _rectTransform;
};

}  // namespace game
