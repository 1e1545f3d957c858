#pragma once
// The joints a skinned mesh follows, found by path below its skeleton, and the palette a skinned
// draw takes from their world matrices.
#include <cstddef>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/assets/MeshData.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class SkinPose {
 public:
  // Finds the mesh's joints below `skeleton` ("" is the skeleton itself); false, and nothing
  // bound, when one is missing or the mesh names more joints than a draw carries.
  bool Bind(const Transform& skeleton, const MeshData& mesh);
  bool BoundTo(const MeshData& mesh) const { return mesh_ == &mesh; }
  void Reset();

  // Per joint: meshWorld⁻¹ × joint world × inverse bind, so the draw keeps meshWorld as its model
  // matrix. The joints written (0 when unbound or a joint was removed).
  std::size_t Palette(const glm::mat4& meshWorld, std::span<glm::mat4> out) const;

 private:
  const MeshData* mesh_ = nullptr;
  std::vector<Ref<Transform>> joints_;
};

}  // namespace platform
