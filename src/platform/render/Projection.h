#pragma once
// Camera maths in the game's left-handed convention (+X right, +Y up,
// +Z forward). View space is left-handed too: the camera looks down +Z.
// Projections map to GL clip space (depth -1..1).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

// fovY in degrees (vertical field of view), aspect = width / height.
glm::mat4 perspectiveProjection(float fovYDegrees, float aspect, float nearClip, float farClip);

// Pixel-space orthographic projection: (0,0) bottom-left, (width,height) top-right.
glm::mat4 pixelProjection(float width, float height);

// The view matrix of a camera placed at `position` with `rotation` (scale ignored).
glm::mat4 viewFromTransform(const glm::vec3& position, const glm::quat& rotation);
// The same from a camera's full world matrix (scale is removed).
glm::mat4 viewFromWorldMatrix(const glm::mat4& cameraToWorld);

// A plane n·p + d = 0 stored as (n, d); points with n·p + d > 0 are in front.
glm::vec4 planeFromPointNormal(const glm::vec3& point, const glm::vec3& normal);
glm::vec4 transformPlane(const glm::mat4& m, const glm::vec4& plane);

// Replaces the near plane of `projection` with `viewSpacePlane` (what lies
// behind the plane is clipped). Used by mirror and water cameras.
glm::mat4 obliqueProjection(const glm::mat4& projection, const glm::vec4& viewSpacePlane);

// Mirror matrix about a world plane (n normalised). A camera whose view is
// view * reflection(plane) sees the mirror image; draw it with inverted culling.
glm::mat4 reflectionMatrix(const glm::vec4& plane);

// A light-space view-projection for the sun's shadow map, covering a sphere.
glm::mat4 sunShadowMatrix(const glm::vec3& sunDirection, const glm::vec3& center, float radius);

}  // namespace platform
