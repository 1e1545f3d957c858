#pragma once
// A clickable control: a press and a release inside the same button clicks it.
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"

namespace platform {

class Button final : public Selectable {
public:
    std::vector<UiBinding> onClick;  // from the scene file
    UiEvent<> clicked;               // C++ listeners, run after the bindings

    static void Reflect(TypeBuilder<Button>& t);

    // Clicks now if the button is interactable (as a pointer click would).
    void Press();
    void OnPointerClick(int pointerId, Vector2 screen) override { Press(); }
};

}  // namespace platform
