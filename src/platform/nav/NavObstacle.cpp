/*
 * Registers a box with the current NavSystem while enabled and, when a bake asks, converts it from
 * object space to a world-space box. AddTo does not look at isStatic; NavSystem::Gather filters on
 * it.
 */
#include "platform/nav/NavObstacle.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavSystem.h"

namespace platform {

void NavObstacle::OnEnable() {
    auto sys = NavSystem::CurrentShared();
    sys->Add(*this);
    system_ = sys;
}

void NavObstacle::OnDisable() {
    if (auto sys = system_.lock()) sys->Remove(*this);
    system_.reset();
}

NavObstacle::~NavObstacle() {
    OnDisable();
}

void NavObstacle::AddTo(NavMeshBuilder& builder) const {
    const Transform* t = transform();
    NavBox box;
    box.center = t->TransformPoint(center);
    // The absolute value keeps extents positive under a mirroring scale: size 2 at scale -3 gives
    // a half extent of 3.
    box.halfExtents = glm::abs(size * t->lossyScale()) * 0.5f;
    box.rotation = t->rotation();
    builder.AddBox(box);
}

}  // namespace platform
