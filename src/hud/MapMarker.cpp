/*
 * Owns one radar icon for its object. Start creates the icon hidden under the radar's marker
 * group, and Update hands the marker to checkIn, which calls back into show, hide, setLocalPos and
 * setOpacity. These go through the markerImage reference and do nothing while it is empty.
 */
#include "hud/MapMarker.h"

#include <spdlog/spdlog.h>

#include "hud/MapArrow.h"
#include "hud/MapCanvasController.h"
#include "hud/MarkerGroup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiRect.h"

namespace game {

using namespace platform;

namespace {
GameObject* iconOf(const MapMarker& m) {
    Image* img = m.markerImage.get();
    return img ? img->gameObject() : nullptr;
}
}  // namespace

void MapMarker::Start() {
    if (!markerSprite) spdlog::error(" Please, specify the marker sprite.");
    GameObject* icon = GameObject::Create("Marker");
    auto* rect = icon->AddComponent<UiRect>();
    auto* image = icon->AddComponent<Image>();
    // The radar publishes its instance and finds the group in Awake, so that must have happened
    // before this runs; otherwise the new icon is destroyed and markerImage stays empty.
    MapCanvasController* radar = MapCanvasController::Instance();
    MarkerGroup* group = radar ? radar->markerGroupComponent() : nullptr;
    if (!group) {
        Destroy(icon);
        return;
    }
    icon->transform()->SetParent(group->transform(), false);
    markerImage = image;
    image->sprite = markerSprite;
    // Keeps the icon from catching pointer raycasts meant for the UI.
    image->raycastTarget = false;
    rect->anchoredPosition = {0.f, 0.f};
    icon->transform()->SetLocalScale({1.f, 1.f, 1.f});
    rect->sizeDelta = {markerSize, markerSize};
    // Stays hidden until checkIn has decided that the marker belongs on the map.
    hide();
}

void MapMarker::Update() {
    MapCanvasController* radar = MapCanvasController::Instance();
    if (!radar) return;
    radar->checkIn(*this);
    // Upright on the screen when the map turns.
    if (GameObject* icon = iconOf(*this))
        if (auto* r = icon->GetComponent<UiRect>()) r->rotation = -ParentUiRotation(icon->transform());
}

// An animal switched off (a mission level put away) leaves no icon behind.
void MapMarker::OnDisable() {
    if (isVisible()) hide();
}

void MapMarker::OnDestroy() {
    // The icon hangs under the marker group and not under this object, so it has to be destroyed
    // explicitly.
    if (GameObject* icon = iconOf(*this)) Destroy(icon);
}

Vector3 MapMarker::getPosition() const { return transform()->position(); }

bool MapMarker::isVisible() const {
    GameObject* icon = iconOf(*this);
    return icon && icon->activeSelf();
}

void MapMarker::hide() {
    if (GameObject* icon = iconOf(*this)) icon->SetActive(false);
}

void MapMarker::show() {
    if (GameObject* icon = iconOf(*this)) icon->SetActive(true);
}

void MapMarker::setLocalPos(Vector3 pos) {
    if (GameObject* icon = iconOf(*this))
        if (auto* r = icon->GetComponent<UiRect>()) r->anchoredPosition = {pos.x, pos.y};
}

void MapMarker::setOpacity(float opacity) {
    // Writes the whole colour, so any tint on the image is replaced by white.
    if (Image* img = markerImage.get()) img->color = Color(1.f, 1.f, 1.f, opacity);
}

}  // namespace game
