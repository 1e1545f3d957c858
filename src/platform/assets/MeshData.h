#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <glm/gtc/type_precision.hpp>

namespace platform {

// Triangle-list mesh with one shared vertex buffer. Vertex attributes are
// parallel arrays of equal length; a file that lacks an attribute gets the
// defaults (normal (0,1,0), uv (0,0), colour white) so the renderer never
// has to special-case a missing array.
struct MeshData {
    struct SubMesh {
        std::uint32_t indexStart = 0;  // first index in `indices`
        std::uint32_t indexCount = 0;  // a multiple of 3
        int materialIndex = -1;        // into ModelData::materials; -1 = none
    };
    struct Bounds {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        glm::vec3 Center() const { return (min + max) * 0.5f; }
        glm::vec3 Size() const { return max - min; }
    };

    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    // A skinned mesh's influences, parallel to `positions`: four joints (into the skin of the node
    // that draws it) and their weights, which sum to one. Both empty for a rigid mesh.
    std::vector<glm::u16vec4> joints;
    std::vector<glm::vec4> weights;
    // The skin those joints index, copied from the node that draws the mesh: each joint's path
    // below the skeleton's top node ("" for that node itself, "Torso/Neck") and the inverse of its
    // bind-pose matrix in the model's frame.
    std::vector<std::string> jointPaths;
    std::vector<glm::mat4> inverseBindMatrices;
    std::vector<SubMesh> submeshes;
    Bounds bounds;

    bool skinned() const { return !joints.empty(); }
    // Recomputes `bounds` from the positions (zero box when there are none).
    void ComputeBounds();
    size_t ByteSize() const;
};

}  // namespace platform
