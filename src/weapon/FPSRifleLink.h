#pragma once
// What the first-person view and its input layers need from the rifle side, kept to a small
// interface so the view builds and is tested on its own.
#include <functional>

#include "platform/core/Math.h"

namespace game {

// The rifle holder's commands as the input layers send them. The holder component implements this;
// the input layers find it on their own object by this interface.
class FPSGunCommands {
public:
    virtual ~FPSGunCommands() = default;
    virtual void Shoot() = 0;
    virtual void Zoom() = 0;
    virtual void ZoomToggle() = 0;
    virtual void Reload() = 0;
    virtual void ZoomAdjust(int delta) = 0;
    virtual void OffsetAdjust(platform::Vector2 delta) = 0;
    virtual void SwitchGun() = 0;
};

struct FPSRifleLink {
    // Shows the scope overlay of the live rifle if it is zooming and hides it otherwise; called once
    // the rifle-view camera has been put away. Unset: nothing to show.
    static inline std::function<void()> updateScopeOverlay;
};

}  // namespace game
