/*
 * Works out a camera's pixel area, matrices and conversions between world, viewport and screen
 * points each time they are asked for. Nothing is cached, so a changed field, transform or target
 * shows in the next call. Screen conversions go through viewport fractions, and the aspect ratio
 * comes from the pixel area. An override of either matrix therefore also changes the rays, world
 * points and culling. OnEnable and OnDisable join and leave the render system, whose camera list
 * the static lookups search.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Projection.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"

namespace platform {

Camera* Camera::main() {
  RenderSystem* rs = RenderSystem::Current();
  if (!rs) return nullptr;
  for (Camera* c : rs->cameras())
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (RenderSystem* rs = RenderSystem::Current())
    for (Camera* c : rs->cameras())
      if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

void Camera::Render() {
  if (Engine* e = Engine::Current()) RenderSystem::Of(*e).RenderNow(*this);
}

void Camera::OnEnable() { RenderSystem::Of(*Engine::Current()).Add(this); }

void Camera::OnDisable() {
  if (RenderSystem* rs = RenderSystem::Current()) rs->Remove(this);
}

Rect Camera::pixelRect() const {
  const float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width);
  const float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height);
  // The edges are clamped, not the size, so a rect hanging off the target shrinks: x = -0.5 with
  // width 1 on an 800-pixel target covers 0 to 400.
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::distanceScale() const {
  // Compares half-angle tangents with those of a 60-degree lens: 60 gives 1, 90 gives about 1.73.
  // The clamp keeps the tangent positive and finite.
  const float half = glm::radians(std::clamp(fieldOfView, 0.1f, 179.0f) * 0.5f);
  return std::tan(half) / std::tan(glm::radians(30.0f)) * std::max(detailDistanceScale, 1e-3f);
}

Matrix4x4 Camera::cullingMatrix() const {
  const Matrix4x4 vp = projectionMatrix() * worldToCameraMatrix();
  if (cullingRect == Rect{0, 0, 1, 1}) return vp;
  // Clip x and y of the rect's edges are scaled out to the frustum's sides.
  const float x0 = std::clamp(cullingRect.x, 0.0f, 1.0f) * 2 - 1, x1 = std::clamp(cullingRect.x + cullingRect.width, 0.0f, 1.0f) * 2 - 1;
  const float y0 = std::clamp(cullingRect.y, 0.0f, 1.0f) * 2 - 1, y1 = std::clamp(cullingRect.y + cullingRect.height, 0.0f, 1.0f) * 2 - 1;
  const float hx = std::max((x1 - x0) * 0.5f, 1e-4f), hy = std::max((y1 - y0) * 0.5f, 1e-4f);
  Matrix4x4 crop(1.0f);
  // Maps x0..x1 onto -1..1. A rect from 0.5 to 1 has x0 = 0, x1 = 1 and hx = 0.5, so x becomes 2x
  // - 1. The offset is multiplied by clip w, so the crop works before the perspective divide.
  crop[0][0] = 1.0f / hx;
  crop[3][0] = -(x0 + x1) * 0.5f / hx;
  crop[1][1] = 1.0f / hy;
  crop[3][1] = -(y0 + y1) * 0.5f / hy;
  return crop * vp;
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Vector3 Camera::cameraPosition() const {
  if (viewOverride_) return glm::vec3(glm::inverse(*viewOverride_)[3]);
  return transform()->position();
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (viewOverride_) return *viewOverride_;
  return viewFromTransform(transform()->position(), transform()->rotation());
}

Matrix4x4 Camera::defaultProjectionMatrix() const {
  const float n = std::max(nearClipPlane, 1e-4f);
  // Keeps far beyond near: near 5 with far 2 gives a far plane of 5.001, not an inverted depth
  // range.
  const float f = std::max(farClipPlane, n + 1e-3f);
  return perspectiveProjection(std::clamp(fieldOfView, 1e-3f, 179.0f), aspect(), n, f);
}

Matrix4x4 Camera::projectionMatrix() const { return projectionOverride_ ? *projectionOverride_ : defaultProjectionMatrix(); }

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
  const Rect r = pixelRect();
  return {r.width > 0 ? (p.x - r.x) / r.width : 0.0f, r.height > 0 ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
  const glm::mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  const glm::vec2 ndc(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f);
  // Unprojects the point at clip depths -1 and 1, the near and far planes, so the ray starts on
  // the near plane and not at the camera.
  glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
  const glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
  return {pa, glm::normalize(pb - pa)};
}

Ray Camera::ScreenPointToRay(Vector3 p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const glm::mat4 view = worldToCameraMatrix();
  const glm::vec4 clip = projectionMatrix() * view * glm::vec4(world, 1.0f);
  const float z = (view * glm::vec4(world, 1.0f)).z;  // view space looks down +Z
  // In the camera's own plane w is about zero and cannot be divided by, so the view's centre is
  // returned.
  if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, z};
  return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  // The point on the viewport ray whose view-space depth is v.z.
  const Ray ray = ViewportPointToRay(v);
  const glm::mat4 view = worldToCameraMatrix();
  const glm::vec3 dirView = glm::mat3(view) * ray.direction;
  const float originZ = (view * glm::vec4(ray.origin, 1.0f)).z;
  if (std::abs(dirView.z) < 1e-12f) return ray.origin;
  // The ray starts on the near plane, so that depth is taken off first: near 0.3 and v.z = 10
  // straight ahead means 9.7 along the ray. Off-centre, dirView.z is below 1 and the step gets
  // longer.
  return ray.GetPoint((v.z - originZ) / dirView.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

}  // namespace platform
