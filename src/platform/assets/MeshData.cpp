/*
 * Derives a mesh's bounding box and its memory use from its arrays.
 */
#include "platform/assets/MeshData.h"

#include <glm/common.hpp>

namespace platform {

void MeshData::ComputeBounds() {
    if (positions.empty()) {
        bounds = Bounds{};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values from 5 to 8 give a
    // minimum of 5, not 0.
    bounds.min = bounds.max = positions.front();
    for (const glm::vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
}

size_t MeshData::ByteSize() const {
    // Counts elements in use, not capacity; names, joint paths and submeshes are left out.
    return positions.size() * sizeof(glm::vec3) + normals.size() * sizeof(glm::vec3) +
           uvs.size() * sizeof(glm::vec2) + colors.size() * sizeof(glm::vec4) +
           indices.size() * sizeof(std::uint32_t) + joints.size() * sizeof(glm::u16vec4) +
           weights.size() * sizeof(glm::vec4) + inverseBindMatrices.size() * sizeof(glm::mat4);
}

}  // namespace platform
