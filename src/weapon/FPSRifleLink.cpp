/*
 * Finds who takes an input layer's rifle commands and returns it behind one interface. A component
 * implementing FPSGunCommands is returned directly; a GunHanddle is wrapped by the Forward member.
 * Get can be called every frame, since it remembers what it found and searches again while it has
 * nothing.
 */
#include "weapon/FPSRifleLink.h"

#include "platform/core/GameObject.h"
#include "weapon/GunHanddle.h"

namespace game {

using namespace platform;

FPSGunCommands* FPSGunLink::Get(const Component& self, Ref<GunHanddle>& gunHanddle) {
    if (auto* c = dynamic_cast<FPSGunCommands*>(custom_.get())) return c;
    // A holder that is already assigned skips this search, including the one for a command
    // component.
    if (!gunHanddle) {
        for (Component* c : self.GetComponents<Component>())
            if (dynamic_cast<FPSGunCommands*>(c)) {
                custom_ = Ref<Component>(c);
                return dynamic_cast<FPSGunCommands*>(c);
            }
        GunHanddle* h = self.GetComponent<GunHanddle>();
        if (!h) h = self.GetComponentInChildren<GunHanddle>(true);
        gunHanddle = Ref<GunHanddle>(h);
    }
    if (!gunHanddle) return nullptr;
    // Set on each call, so the forwarder follows a holder that was reassigned.
    forward_.holder = gunHanddle;
    return &forward_;
}

void FPSGunLink::Forward::Shoot() {
    // The holder is tested again because it may have gone since Get returned.
    if (holder) holder->Shoot();
}
void FPSGunLink::Forward::Zoom() {
    if (holder) holder->Zoom();
}
void FPSGunLink::Forward::ZoomToggle() {
    if (holder) holder->ZoomToggle();
}
void FPSGunLink::Forward::Reload() {
    if (holder) holder->Reload();
}
void FPSGunLink::Forward::ZoomAdjust(int delta) {
    if (holder) holder->ZoomAdjust(delta);
}
void FPSGunLink::Forward::OffsetAdjust(Vector2 delta) {
    if (holder) holder->OffsetAdjust(delta);
}
void FPSGunLink::Forward::SwitchGun() {
    if (holder) holder->SwitchGun();
}

}  // namespace game
