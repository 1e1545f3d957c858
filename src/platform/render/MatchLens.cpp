/*
 * Copies the lens settings in LateUpdate, after ordinary updates, and does nothing while either
 * camera is missing.
 */
#include "platform/render/MatchLens.h"

#include "platform/core/GameObject.h"

namespace platform {

void MatchLens::LateUpdate() {
    Camera* from = source.get();
    Camera* to = GetComponent<Camera>();
    if (!from || !to) return;
    to->fieldOfView = from->fieldOfView;
    to->nearClipPlane = from->nearClipPlane;
    to->farClipPlane = from->farClipPlane;
}

}  // namespace platform
