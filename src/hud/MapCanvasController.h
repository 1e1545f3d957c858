#pragma once
// The round radar on the HUD: every object with a MapMarker gets an icon on a map centred on the
// player, placed by its ground distance (x and z); icons beyond the range are hidden, or pinned to
// the rim and faded. Either the map turns with the player or the arrow in its centre does.
#include "hud/InnerMap.h"
#include "hud/MapArrow.h"
#include "hud/MarkerGroup.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiRect.h"

namespace game {

class MapMarker;

class MapCanvasController : public platform::Behaviour {
public:
    static inline platform::Ref<MapCanvasController> _instance;
    static MapCanvasController* Instance() { return _instance.get(); }

    // Without it the radar takes the player rig (tagged "Player"), looking through its camera.
    platform::Ref<platform::Transform> playerTransform;
    float radarDistance = 10.f;
    bool hideOutOfRadius = true;
    bool useOpacity = true;
    float maxRadarDistance = 10.f;
    bool rotateMap = false;
    float scale = 1.f;
    float minimalOpacity = 0.3f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    InnerMap* InnerMapComponent() const { return innerMap.get(); }
    MarkerGroup* markerGroupComponent() const { return markerGroup.get(); }
    MapArrow* mapArrowComponent() const { return mapArrow.get(); }
    float innerMapRadiusUnits() const { return innerMapRadius; }

    // Places one marker's icon (every marker calls it every frame).
    void checkIn(MapMarker& marker);
    float distanceToPlayer(platform::Vector3 position) const;

    static void Reflect(platform::TypeBuilder<MapCanvasController>& t) {
        t.field("playerTransform", &MapCanvasController::playerTransform)
            .field("radarDistance", &MapCanvasController::radarDistance)
            .field("hideOutOfRadius", &MapCanvasController::hideOutOfRadius)
            .field("useOpacity", &MapCanvasController::useOpacity)
            .field("maxRadarDistance", &MapCanvasController::maxRadarDistance)
            .field("rotateMap", &MapCanvasController::rotateMap)
            .field("scale", &MapCanvasController::scale)
            .field("minimalOpacity", &MapCanvasController::minimalOpacity);
    }

private:
    platform::Transform* player();

    platform::Ref<platform::UiRect> mapRect;
    platform::Ref<InnerMap> innerMap;
    platform::Ref<MapArrow> mapArrow;
    platform::Ref<MarkerGroup> markerGroup;
    float innerMapRadius = 0.f;
};

}  // namespace game
