#pragma once

namespace platform {

// Registers the components of the outside-service layer (the advert panel, the analytics
// recorder). Safe to call more than once.
void RegisterSdkTypes();

}  // namespace platform
