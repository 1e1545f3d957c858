#pragma once
// A light. The renderer has one sun: the first enabled directional light;
// it shines along its transform's forward.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace platform {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Light>& t) {
    t.field("type", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows);
  }
};

}  // namespace platform
