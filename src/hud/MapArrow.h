#pragma once
// The player arrow in the centre of the radar.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"

namespace game {

class MapArrow : public platform::Behaviour {
public:
    // Turns the arrow to `degrees` anticlockwise on the screen, whatever its parents' turn.
    void rotate(float degrees);

private:
    platform::Ref<platform::UiRect> _arrowRect;
};

// Sum of the turns of the UI rectangles above `t` (degrees, anticlockwise).
float ParentUiRotation(const platform::Transform* t);

}  // namespace game
