/*
 * Puts the scene-wide render settings back to their initial values; a changed default must be
 * changed here too.
 */
#include "platform/render/RenderSettings.h"

namespace platform {

void RenderSettings::Reset() {
  fog = false;
  fogDensity = 0.01f;
  fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
  ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
  skybox = {};
  toneMapping = false;
  exposure = 1.0f;
}

}  // namespace platform
