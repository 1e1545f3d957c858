/*
 * Registers the core types first, then the four input components, each with Behaviour as its base
 * and its own class name as the string it is registered under.
 */
#include "platform/input/InputTypes.h"

#include "platform/core/CoreTypes.h"
#include "platform/core/Reflect.h"
#include "platform/input/MouseAsTouch.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchPad.h"
#include "platform/input/TouchStick.h"

namespace platform {

void RegisterInputTypes() {
    RegisterCoreTypes();
    RegisterType<TouchStick, Behaviour>("TouchStick");
    RegisterType<TouchPad, Behaviour>("TouchPad");
    RegisterType<TouchButton, Behaviour>("TouchButton");
    RegisterType<MouseAsTouch, Behaviour>("MouseAsTouch");
}

}  // namespace platform
