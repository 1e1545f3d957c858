#pragma once
// Keyboard and game-controller focus for menus. The arrow keys (and WASD), the left stick and the
// pad move the focus to the nearest reachable control in that direction; Submit (Enter, A)
// presses the focused button; left and right change a focused slider; Cancel (Esc, B) presses the
// first reachable button of `cancelButtons` (list the innermost dialog's close button first).
// Reachable: interactable and the top-most control at its centre, so controls under a dialog or
// scrolled out of a view are skipped. The first key press with nothing focused focuses
// `firstSelected` if reachable, else the top-left reachable control.
#include <optional>
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"

namespace platform {

enum class FocusMove { Up, Down, Left, Right };

class FocusNavigation final : public Behaviour {
public:
    Ref<Selectable> firstSelected;
    std::vector<Ref<Button>> cancelButtons;
    float stickThreshold = 0.5f;  // stick deflection that counts as a press

    static void Reflect(TypeBuilder<FocusNavigation>& t);
    void Update() override;

    // The same steps as the keys, for callers that drive menus themselves.
    void Move(FocusMove move);
    void Submit();
    void Cancel();
    // Every reachable control, in scene order.
    static std::vector<Selectable*> Reachable();

private:
    Selectable* Current();
    std::optional<FocusMove> ReadMove();
    bool stickHeld_ = false;
};

}  // namespace platform
