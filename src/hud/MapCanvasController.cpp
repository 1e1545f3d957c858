/*
 * Drives the radar: Awake finds the map parts below this object and caches the inner radius,
 * Update turns either the arrow or the whole map by the player's yaw, and checkIn places the icon
 * of the marker that calls it. The player is looked up again whenever the reference is empty;
 * without one, Update and checkIn do nothing.
 */
#include "hud/MapCanvasController.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "hud/InnerMap.h"
#include "hud/MapArrow.h"
#include "hud/MapMarker.h"
#include "hud/MarkerGroup.h"
#include "platform/core/GameObject.h"

namespace game {

using namespace platform;

void MapCanvasController::Awake() {
    _instance = this;
    if (!player()) spdlog::error("You must specify the player transform");
    mapRect = GetComponent<UiRect>();
    innerMap = GetComponentInChildren<InnerMap>(true);
    if (!innerMap) spdlog::error("InnerMap component is missing from children");
    mapArrow = GetComponentInChildren<MapArrow>(true);
    if (!mapArrow) spdlog::error("MapArrow component is missing from children");
    markerGroup = innerMap ? innerMap->GetComponentInChildren<MarkerGroup>(true) : nullptr;
    if (!markerGroup) spdlog::error("MerkerGroup component is missing. It must be a child of InnerMap");
    innerMapRadius = innerMap ? innerMap->getMapRadius() : 0.f;
}

void MapCanvasController::OnDestroy() {
    // Clears the instance only while it is still this one, so a radar that has woken since keeps
    // its place.
    if (_instance.get() == this) _instance = nullptr;
}

Transform* MapCanvasController::player() {
    if (!playerTransform)
        if (GameObject* rig = GameObject::FindWithTag("Player")) {
            // The view turns with the camera, the rig only with the body.
            GameObject* eye = nullptr;
            for (Transform* c : rig->transform()->children())
                if (c->gameObject()->name() == "FPSCamera") eye = c->gameObject();
            playerTransform = (eye ? eye : rig)->transform();
        }
    return playerTransform.get();
}

float MapCanvasController::distanceToPlayer(Vector3 position) const {
    const Transform* p = playerTransform.get();
    if (!p) return 0.f;
    const Vector3 pp = p->position();
    return std::hypot(position.x - pp.x, position.z - pp.z);
}

void MapCanvasController::Update() {
    Transform* p = player();
    if (!p) return;
    const float yaw = p->eulerAngles().y;
    if (!rotateMap) {
        // UI rotation counts anticlockwise, so the yaw is negated here; the turning map below
        // takes it unchanged and the arrow stays upright.
        if (mapArrow) mapArrow->rotate(-yaw);
    } else {
        if (UiRect* r = mapRect.get()) r->rotation = yaw;
        if (mapArrow) mapArrow->rotate(0.f);
    }
}

void MapCanvasController::checkIn(MapMarker& marker) {
    if (!player()) return;
    if (!marker.isActive) {
        if (marker.isVisible()) marker.hide();
        return;
    }
    const float r = radarDistance * scale;
    const Vector3 pos = marker.getPosition();
    const float d = distanceToPlayer(pos);
    float opacity = 1.f;
    float placed = d;
    if (d > r) {
        if (hideOutOfRadius || d > maxRadarDistance * scale) {
            if (marker.isVisible()) marker.hide();
            return;
        }
        placed = r;
        if (useOpacity) {
            const float span = maxRadarDistance * scale - r;
            if (span <= 0.f) {
                spdlog::error("Max radar distance should be bigger than radar distance");
                return;
            }
            // With r = 10, a scaled maximum of 30 and d = 20, this gives 1 - 10 / 20 = 0.5; at d =
            // 30 it would reach 0, so minimalOpacity takes over.
            opacity = std::max(minimalOpacity, 1.f - (d - r) / span);
        }
    }
    if (!marker.isVisible()) marker.show();
    const Vector3 pp = playerTransform->position();
    // Ground x and z become the map's x and y; height is dropped.
    Vector3 v(pos.x - pp.x, pos.z - pp.z, 0.f);
    const float len = std::hypot(v.x, v.y);
    // A marker exactly at the player has no direction and goes to the centre, which also avoids
    // dividing by zero.
    v = len > 0.f ? v / len : Vector3(0.f);
    // Half the icon is taken off the radius so that a pinned icon stays inside the rim. With
    // radius 50, markerSize 6 and placed / r = 0.5, the icon lands 47 * 0.5 = 23.5 units from the
    // centre.
    marker.setLocalPos(v * (r > 0.f ? placed / r : 0.f) * (innerMapRadius - marker.markerSize * 0.5f));
    marker.setOpacity(opacity);
}

}  // namespace game
