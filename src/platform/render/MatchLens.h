#pragma once
// Keeps its camera's field of view and clip planes equal to another camera's, so a camera that
// rides with the first-person view (the thermal view's animal camera) zooms with the scope.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"

namespace platform {

class MatchLens : public Behaviour {
public:
    Ref<Camera> source;

    void LateUpdate() override;

    static void Reflect(TypeBuilder<MatchLens>& t) { t.field("source", &MatchLens::source); }
};

}  // namespace platform
