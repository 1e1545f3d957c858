#pragma once
// Puts a scene's fog, ambient light and skybox into RenderSettings when the
// scene is created (the settings stay until another scene sets them).

#include "platform/assets/MaterialData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace platform {

class SceneRenderSettings : public Component {
 public:
  bool fog = false;
  float fogDensity = 0.01f;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  Asset<MaterialData> skybox;
  int qualityLevel = -1;  // -1 keeps the current level
  bool toneMapping = false;
  float exposure = 1.0f;

  void Awake() override;

  static void Reflect(TypeBuilder<SceneRenderSettings>& t) {
    t.field("fog", &SceneRenderSettings::fog)
        .field("fogDensity", &SceneRenderSettings::fogDensity)
        .field("fogColor", &SceneRenderSettings::fogColor)
        .field("ambientLight", &SceneRenderSettings::ambientLight)
        .field("skybox", &SceneRenderSettings::skybox)
        .field("qualityLevel", &SceneRenderSettings::qualityLevel)
        .field("toneMapping", &SceneRenderSettings::toneMapping)
        .field("exposure", &SceneRenderSettings::exposure);
  }
};

}  // namespace platform
