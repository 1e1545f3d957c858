/*
 * Places its object relative to the target, then turns it, once per LateUpdate. Without a target
 * it logs a warning and leaves the object where it was.
 */
#include "weapon/CameraFollowRotate.h"

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace game {

void CameraFollowRotate::Refresh() {
    platform::GameObject* go = target.get();
    if (!go) {
        spdlog::warn("Missing target ref !");
        return;
    }
    platform::Transform* t = go->transform();
    const platform::Vector3 at =
        offsetPositionSpace == OffsetSpace::Local ? t->TransformPoint(offsetPosition) : t->position() + offsetPosition;
    // The position goes first because LookAt aims from where the object stands.
    transform()->SetPosition(at);
    if (lookAt)
        transform()->LookAt(*t);
    else
        transform()->SetRotation(t->rotation());
}

}  // namespace game
