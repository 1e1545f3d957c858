#pragma once
// How the input layers reach the rifle holder: through a small command interface, so a test (or
// another holder) can stand in for the rig's GunHanddle.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace game {

class GunHanddle;

// The holder's commands as the input layers send them.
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

// Finds the commands for an input layer: a component on its object that implements FPSGunCommands,
// or else the GunHanddle on the object (or under it), forwarded. Looks again on each use while
// nothing is found, since the holder may come after the input layer on the object.
class FPSGunLink {
public:
    FPSGunCommands* Get(const platform::Component& self, platform::Ref<GunHanddle>& gunHanddle);

private:
    class Forward final : public FPSGunCommands {
    public:
        platform::Ref<GunHanddle> holder;
        void Shoot() override;
        void Zoom() override;
        void ZoomToggle() override;
        void Reload() override;
        void ZoomAdjust(int delta) override;
        void OffsetAdjust(platform::Vector2 delta) override;
        void SwitchGun() override;
    };
    platform::Ref<platform::Component> custom_;
    Forward forward_;
};

}  // namespace game
