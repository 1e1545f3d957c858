#pragma once
// Puts its object on the radar: an icon made at start under the radar's marker group, placed by
// the radar every frame, removed with the object.
#include "platform/assets/SpriteData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace game {

class MapMarker : public platform::Behaviour {
public:
    platform::Asset<platform::SpriteData> markerSprite;
    float markerSize = 6.5f;
    bool isActive = true;
    platform::Ref<platform::Image> markerImage;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    platform::Vector3 getPosition() const;
    bool isVisible() const;
    void hide();
    void show();
    void setLocalPos(platform::Vector3 pos);
    void setOpacity(float opacity);

    static void Reflect(platform::TypeBuilder<MapMarker>& t) {
        t.field("markerSprite", &MapMarker::markerSprite)
            .field("markerSize", &MapMarker::markerSize)
            .field("isActive", &MapMarker::isActive);
    }
};

}  // namespace game
