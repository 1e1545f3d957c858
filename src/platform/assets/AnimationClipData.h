#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

// One clip of a model. Each channel animates one property of one node. The
// node is named by its path of node names from the model root, top-level node
// included ("Deer/Neck/Head"); `node` is its index in ModelData::nodes.
struct AnimationClipData {
    enum class Property { Translation, Rotation, Scale };
    enum class Interpolation { Step, Linear };

    struct Channel {
        std::string targetPath;
        int node = -1;
        Property property = Property::Translation;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;          // seconds, non-decreasing
        std::vector<glm::vec3> vectors;    // translation / scale keys (one per time)
        std::vector<glm::quat> rotations;  // rotation keys (one per time)
    };

    std::string name;
    float length = 0.0f;  // the last key time of any channel
    std::vector<Channel> channels;
};

}  // namespace platform
