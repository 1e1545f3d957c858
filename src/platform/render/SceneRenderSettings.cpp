/*
 * Copies the component's fields into the global settings in Awake alone, so changing a field
 * afterwards has no effect there.
 */
#include "platform/render/SceneRenderSettings.h"

#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"

namespace platform {

void SceneRenderSettings::Awake() {
  RenderSettings::fog = fog;
  RenderSettings::fogDensity = fogDensity;
  RenderSettings::fogColor = fogColor;
  RenderSettings::ambientLight = ambientLight;
  RenderSettings::skybox = skybox;
  RenderSettings::toneMapping = toneMapping;
  RenderSettings::exposure = exposure;
  // Any negative value skips the call, not just -1; 0 is passed on as a level.
  if (qualityLevel >= 0) QualitySettings::SetQualityLevel(qualityLevel);
}

}  // namespace platform
