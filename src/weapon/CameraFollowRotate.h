#pragma once
// Keeps its object at an offset from a target (in the target's frame or the world's) and either
// looks at the target or copies its rotation; after every frame's updates.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"

namespace game {

enum class OffsetSpace { Local = 0, World = 1 };

class CameraFollowRotate : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> target;
    platform::Vector3 offsetPosition{0.f};
    OffsetSpace offsetPositionSpace = OffsetSpace::Local;
    bool lookAt = true;

    void LateUpdate() override { Refresh(); }
    void Refresh();

    static void Reflect(platform::TypeBuilder<CameraFollowRotate>& t) {
        t.field("target", &CameraFollowRotate::target)
            .field("offsetPosition", &CameraFollowRotate::offsetPosition)
            .field("offsetPositionSpace", &CameraFollowRotate::offsetPositionSpace)
            .field("lookAt", &CameraFollowRotate::lookAt);
    }
};

}  // namespace game
