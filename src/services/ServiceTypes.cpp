/*
 * Registers the SDK types and then the seven service components, each with Behaviour as its base
 * and under a string that repeats the class name.
 */
#include "services/ServiceTypes.h"

#include "platform/core/Reflect.h"
#include "platform/sdk/SdkTypes.h"
#include "platform/ui/UiTypes.h"
#include "services/AdsConsentFirstController.h"
#include "services/AdsManager.h"
#include "services/Cross_promotion.h"
#include "services/GameId.h"
#include "services/QuillHandler.h"
#include "services/TarnRewardedVideo.h"
#include "services/inapManager.h"

namespace game {

void RegisterServiceTypes() {
    platform::RegisterSdkTypes();
    using platform::Behaviour;
    // The string is separate from the class, so renaming a class does not change the name it is
    // registered under.
    platform::RegisterType<GameId, Behaviour>("GameId");
    platform::RegisterType<AdsConsentFirstController, Behaviour>("AdsConsentFirstController");
    platform::RegisterType<AdsManager, Behaviour>("AdsManager");
    platform::RegisterType<TarnRewardedVideo, Behaviour>("TarnRewardedVideo");
    platform::RegisterType<QuillHandler, Behaviour>("QuillHandler");
    platform::RegisterType<Cross_promotion, Behaviour>("Cross_promotion");
    platform::RegisterType<inapManager, Behaviour>("inapManager");
}

}  // namespace game
