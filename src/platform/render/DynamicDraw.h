#pragma once
// Helpers shared by the components that build their geometry every frame
// (lines, trails, particles).

#include <span>

#include "platform/assets/MaterialData.h"
#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/RenderGeometry.h"
#include "platform/render/RenderTypes.h"

namespace platform {

class RenderSystem;

inline glm::vec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }

// The box around ribbon points, grown by half their width.
WorldBounds PointBounds(std::span<const LinePoint> points);

// The material of `asset`, or plain white "particles" without one.
const Material& DynamicMaterial(RenderSystem& system, const Asset<MaterialData>& asset);

}  // namespace platform
