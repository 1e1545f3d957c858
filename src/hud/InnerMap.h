#pragma once
// The round map area of the radar; the marker group sits inside it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"

namespace game {

class InnerMap : public platform::Behaviour {
public:
    // Half the smaller side of its rectangle (which is centred on its pivot).
    float getMapRadius();

private:
    platform::Ref<platform::UiRect> _innerMapRect;
};

}  // namespace game
