/*
 * Clamps the static quality level and render scale as they are stored, and names the levels.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace platform {

void QualitySettings::SetQualityLevel(int level) { level_ = std::clamp(level, 0, 5); }

void QualitySettings::SetRenderScale(float scale) {
  // std::clamp would let a NaN through, hence the finite test first.
  renderScale_ = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.0f) : 1.0f;
}

const char* const* QualitySettings::names() {
  static const char* const kNames[6] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return kNames;
}

}  // namespace platform
