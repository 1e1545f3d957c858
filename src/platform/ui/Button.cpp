/*
 * Exposes the button's bindings and its press to reflection, and turns a press into the clicked
 * event.
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::Reflect(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick).method("Press", &Button::Press);
}

void Button::Press() {
    // Pointer clicks and focus submits both come through here, so this one test silences a
    // disabled button for both.
    if (!IsInteractable()) return;
    clicked.Invoke(onClick, "button \"" + name() + "\"");
}

}  // namespace platform
