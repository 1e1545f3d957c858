/*
 * Picks a shader program by clamped quality and builds it at most once, remembering a failure so
 * later calls skip the build.
 */
#include "platform/render/ShaderVariants.h"

#include <algorithm>
#include <cstddef>

namespace platform {

ShaderProgram* ShaderVariants::get(int quality, std::string& error) {
  const auto q = static_cast<std::size_t>(std::clamp(quality, 0, kQualityLevels - 1));
  ShaderProgram& p = byQuality[q];
  if (!p.id && !failed[q] && !p.build(name, vertex, fragment, error, static_cast<int>(q), defines)) failed[q] = true;
  return p.id ? &p : nullptr;
}

}  // namespace platform
