/*
 * Stores the quality level after clamping, so 9 becomes 5 and -2 becomes 0, and serves a fixed
 * name table indexed by it.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace platform {

void QualitySettings::SetQualityLevel(int level) { level_ = std::clamp(level, 0, 5); }

const char* const* QualitySettings::names() {
  static const char* const kNames[6] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return kNames;
}

}  // namespace platform
