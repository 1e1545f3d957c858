/*
 * Orders click and visibility so that the panel is active during the click, both when opening and
 * when closing.
 */
#include "menus/MenuPanel.h"

#include "menus/MenuCommon.h"

namespace game {

void MenuPanel::Show() {
    SetShown(true);
    menus::ClickNamed();
}

void MenuPanel::Hide() {
    menus::ClickNamed();
    SetShown(false);
}

}  // namespace game
