/*
 * Registers the UI component types by name, each with its base type, and then installs the UI
 * render pass.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/CoreTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderPass.h"

namespace platform {

void RegisterUiTypes() {
    RegisterCoreTypes();
    RegisterType<Canvas, Behaviour>("Canvas");
    RegisterType<UiRect, Component>("UiRect");
    // Bases stand before the types built on them: UiGraphic ahead of Image and Text, Selectable
    // ahead of Button and Slider.
    RegisterType<UiGraphic, Behaviour>("UiGraphic");
    RegisterType<Image, UiGraphic>("Image");
    RegisterType<Text, UiGraphic>("Text");
    RegisterType<Selectable, Behaviour>("Selectable");
    RegisterType<Button, Selectable>("Button");
    RegisterType<Slider, Selectable>("Slider");
    RegisterType<ScrollRect, Behaviour>("ScrollRect");
    RegisterType<RectMask, Behaviour>("RectMask");
    RegisterType<FocusNavigation, Behaviour>("FocusNavigation");
    // Repeated calls add no second listener, since Install keeps a static flag.
    UiRenderPass::Install();
}

}  // namespace platform
