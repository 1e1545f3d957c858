/*
 * Registers the graphic's colour and raycast flag for reflection; tint_ is not registered.
 */
#include "platform/ui/UiGraphic.h"

namespace platform {

void UiGraphic::Reflect(TypeBuilder<UiGraphic>& t) {
    t.field("color", &UiGraphic::color).field("raycastTarget", &UiGraphic::raycastTarget);
}

}  // namespace platform
