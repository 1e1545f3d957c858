#pragma once
// Scene-wide render settings as statics; the render system reads them each
// frame. A scene sets them through a SceneRenderSettings component.

#include "platform/assets/MaterialData.h"
#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace platform {

class RenderSettings {
 public:
  static inline bool fog = false;
  static inline float fogDensity = 0.01f;  // exponential-squared
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  static inline Asset<MaterialData> skybox;  // a "skybox" material (cubemap "_Tex" or "_Cube")
  // Linear lighting with a filmic tone curve (see Environment::toneMapping).
  static inline bool toneMapping = false;
  static inline float exposure = 1.0f;

  static void Reset();
};

}  // namespace platform
