#pragma once
// A reference to the normal camera for the thermal view's scene bindings; no behaviour.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"

namespace game {

class ThermalCamView : public platform::Behaviour {
public:
    platform::Ref<platform::Camera> NormalCam;

    static void Reflect(platform::TypeBuilder<ThermalCamView>& t) { t.field("NormalCam", &ThermalCamView::NormalCam); }
};

}  // namespace game
