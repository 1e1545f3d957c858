/*
 * Finds nodes, meshes and clips of a decoded model by name or path and adds up the model's size.
 * Searches are linear and return the first match or -1, so a later duplicate can be reached only
 * by its index. Paths join node names with '/', which means that a name containing a slash cannot
 * be found by path.
 */
#include "platform/assets/ModelData.h"

namespace platform {

int ModelData::FindNode(std::string_view name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

int ModelData::FindNodeByPath(std::string_view path) const {
    const std::vector<int>* level = &roots;
    int found = -1;
    size_t start = 0;
    // With `<=` an empty last part is searched too: "" looks for a root with an empty name, and
    // "A/" for such a child of A.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        found = -1;
        for (int n : *level) {
            // The first sibling that matches is final; if the rest of the path is missing below
            // it, a second one of the same name is not tried.
            if (nodes[n].name == part) {
                found = n;
                break;
            }
        }
        if (found < 0) return -1;
        level = &nodes[found].children;
        start = end + 1;
    }
    return found;
}

std::string ModelData::NodePath(int node) const {
    std::string path;
    // Bounded by the node count so a malformed parent chain cannot loop.
    for (size_t guard = 0; node >= 0 && guard <= nodes.size(); ++guard) {
        path = path.empty() ? nodes[node].name : nodes[node].name + "/" + path;
        node = nodes[node].parent;
    }
    return path;
}

int ModelData::FindMesh(std::string_view name) const {
    for (size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i].name == name) return static_cast<int>(i);
    return -1;
}

int ModelData::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

size_t ModelData::ByteSize() const {
    size_t bytes = 0;
    for (const MeshData& m : meshes) bytes += m.ByteSize();
    // Only embedded images count. One with a path comes through the shared texture loader and does
    // not belong to this model alone.
    for (const Material& m : materials)
        if (m.baseColorTexture && m.baseColorTexturePath.empty()) bytes += m.baseColorTexture->ByteSize();
    for (const AnimationClipData& c : clips)
        for (const auto& ch : c.channels)
            bytes += ch.times.size() * 4 + ch.vectors.size() * 12 + ch.rotations.size() * 16;
    for (const Skin& s : skins) bytes += s.joints.size() * sizeof(int) + s.inverseBindMatrices.size() * 64;
    return bytes;
}

}  // namespace platform
