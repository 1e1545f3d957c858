#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/assets/AnimationClipData.h"
#include "platform/assets/MeshData.h"
#include "platform/assets/TextureData.h"

namespace platform {

// A decoded glTF file: node hierarchy, meshes, materials and clips. Values are
// as stored in the file (no axis conversion).
struct ModelData {
    struct Node {
        std::string name;
        int parent = -1;            // index into `nodes`, -1 for a top-level node
        std::vector<int> children;  // in file order
        glm::vec3 translation{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        int mesh = -1;          // index into `meshes`, -1 for none
        int skin = -1;          // index into `skins` when the mesh is skinned, -1 for none
        nlohmann::json extras;  // null when the node has none
    };
    // The joints a skinned mesh follows (node indices) and, per joint, the inverse of its world
    // matrix in the pose the mesh was bound in.
    struct Skin {
        std::string name;
        std::vector<int> joints;
        std::vector<glm::mat4> inverseBindMatrices;  // one per joint
    };
    struct Material {
        std::string name;
        glm::vec4 baseColor{1.0f};
        // Content-relative path of an external base-colour image; empty when
        // embedded or absent.
        std::string baseColorTexturePath;
        std::shared_ptr<const TextureData> baseColorTexture;  // null when absent
    };

    std::vector<Node> nodes;
    std::vector<int> roots;  // top-level nodes in scene order
    std::vector<MeshData> meshes;
    std::vector<Material> materials;
    std::vector<AnimationClipData> clips;
    std::vector<Skin> skins;

    int FindNode(std::string_view name) const;
    // Node index by a path of names from the model root ("Deer/Head"); -1 if none.
    int FindNodeByPath(std::string_view path) const;
    std::string NodePath(int node) const;
    int FindMesh(std::string_view name) const;
    int FindClip(std::string_view name) const;
    size_t ByteSize() const;
};

}  // namespace platform
