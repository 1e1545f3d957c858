/*
 * Registers the advert panel and the analytics recorder as Behaviour types, after the core and UI
 * types that they build on.
 */
#include "platform/sdk/SdkTypes.h"

#include "platform/core/CoreTypes.h"
#include "platform/core/Reflect.h"
#include "platform/sdk/AdVideoPanel.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "platform/ui/UiTypes.h"

namespace platform {

void RegisterSdkTypes() {
    RegisterCoreTypes();
    RegisterUiTypes();
    RegisterType<AdVideoPanel, Behaviour>("AdVideoPanel");
    RegisterType<AnalyticsRecorder, Behaviour>("AnalyticsRecorder");
}

}  // namespace platform
