/*
 * Looks up a mesh's joints once, then turns their current world matrices into a palette on each
 * call, pairing each joint with the inverse bind matrix at the same index.
 */
#include "platform/render/SkinPose.h"

#include <glm/matrix.hpp>

#include "platform/render/RenderTypes.h"

namespace platform {

bool SkinPose::Bind(const Transform& skeleton, const MeshData& mesh) {
  Reset();
  if (mesh.jointPaths.empty() || mesh.jointPaths.size() > static_cast<std::size_t>(kMaxSkinJoints) ||
      mesh.inverseBindMatrices.size() != mesh.jointPaths.size())
    return false;
  // Collected apart from joints_ so that a missing path leaves the pose unbound, not half filled.
  std::vector<Ref<Transform>> joints;
  joints.reserve(mesh.jointPaths.size());
  for (const std::string& path : mesh.jointPaths) {
    Transform* t = path.empty() ? const_cast<Transform*>(&skeleton) : skeleton.Find(path);
    if (!t) return false;
    joints.emplace_back(t);
  }
  joints_ = std::move(joints);
  // Only the address is kept, so the mesh must outlive the binding.
  mesh_ = &mesh;
  return true;
}

void SkinPose::Reset() {
  mesh_ = nullptr;
  joints_.clear();
}

std::size_t SkinPose::Palette(const glm::mat4& meshWorld, std::span<glm::mat4> out) const {
  if (!mesh_ || out.size() < joints_.size()) return 0;
  const glm::mat4 toMesh = glm::inverse(meshWorld);
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    const Transform* t = joints_[i].get();
    if (!t) return 0;
    out[i] = toMesh * t->localToWorldMatrix() * mesh_->inverseBindMatrices[i];
  }
  return joints_.size();
}

}  // namespace platform
