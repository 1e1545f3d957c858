/*
 * Moves its object after a target each late frame, easing yaw and height separately while the
 * horizontal distance is held exactly.
 */
#include "weapon/SmoothFollow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace game {

using namespace platform;

void SmoothFollow::Reflect(TypeBuilder<SmoothFollow>& t) {
    t.field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("heightDamping", &SmoothFollow::heightDamping)
        .field("rotationDamping", &SmoothFollow::rotationDamping)
        .method("looktarget", &SmoothFollow::looktarget);
}

void SmoothFollow::LateUpdate() {
    // Searched again each frame until an object of that name turns up; until then the follower
    // stays put.
    if (!target) target = GameObject::Find("Behind");
    if (!target) return;
    Transform* t = target->transform();
    Transform* self = transform();
    float wantedAngle = t->eulerAngles().y;
    float wantedHeight = t->position().y + height;
    // With damping 3 and a 0.02 s frame, the factor is 0.06: 6% of the remaining turn.
    float angle = Mathf::LerpAngle(self->eulerAngles().y, wantedAngle, rotationDamping * Time::deltaTime);
    float h = Mathf::Lerp(self->position().y, wantedHeight, heightDamping * Time::deltaTime);
    Vector3 pos = t->position() - (Euler(0.f, angle, 0.f) * Vec::forward) * distance;
    pos.y = h;
    self->SetPosition(pos);
    self->LookAt(t->position());
}

}  // namespace game
