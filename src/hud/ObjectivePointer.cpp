/*
 * Each frame picks the nearest active object of the current objective and sets the arrow on the
 * radar's rim in its direction. Without a radar, player or goal only the image is switched off, so
 * Update keeps running and can show it again.
 */
#include "hud/ObjectivePointer.h"

#include <cmath>
#include <numbers>

#include "hud/MapCanvasController.h"
#include "level/ObjectiveHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace game {

using namespace platform;

GameObject* ObjectivePointer::Goal(Vector3 from) {
    const ObjectiveHandler* chain = ObjectiveHandler::instance.get();
    const Objective* o = chain ? chain->current() : nullptr;
    if (!o) return nullptr;
    GameObject* best = nullptr;
    float bestDistance = 0.f;
    for (const AssociatedObject& a : o->AsociatedObjects) {
        // A spawned instance takes precedence over the object it is listed with.
        GameObject* go = a.Instanced ? a.Instanced.get() : a.AObject.get();
        if (!go || !go->activeInHierarchy() || go->isMarkedForRemoval()) continue;
        const Vector3 p = go->transform()->position();
        // Height is ignored, as on the map; on a tie the earlier entry stays.
        const float d = std::hypot(p.x - from.x, p.z - from.z);
        if (!best || d < bestDistance) best = go, bestDistance = d;
    }
    return best;
}

void ObjectivePointer::Update() {
    if (!rect_) rect_ = GetComponent<UiRect>();
    if (!image_) image_ = GetComponent<Image>();
    if (!player_)
        if (GameObject* rig = GameObject::FindWithTag("Player")) player_ = rig->transform();
    const MapCanvasController* radar = MapCanvasController::Instance();
    Transform* player = player_.get();
    GameObject* goal = radar && player ? Goal(player->position()) : nullptr;
    if (Image* img = image_.get()) img->SetEnabled(goal != nullptr);
    UiRect* rect = rect_.get();
    if (!goal || !rect) return;
    // The map's frame: x east, y north, as the radar places its icons.
    const Vector3 d = goal->transform()->position() - player->position();
    // Right on top of the goal there is no direction, so the arrow keeps its last place.
    if (std::hypot(d.x, d.z) < 1e-3f) return;
    // A goal due east gives angle 0 and a turn of -90 degrees; due north gives 90 and no turn.
    const float angle = std::atan2(d.z, d.x);
    const float rim = radar->innerMapRadiusUnits() - rimInset;
    rect->anchoredPosition = {std::cos(angle) * rim, std::sin(angle) * rim};
    // The arrow's art points up (north); turn it onto the goal.
    rect->rotation = angle * 180.f / std::numbers::pi_v<float> - 90.f;
}

}  // namespace game
