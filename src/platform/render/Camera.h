#pragma once
// A camera: what it sees (position, rotation, field of view, clip planes,
// culling mask) and where it draws (the screen or a render texture, a
// viewport rect). Cameras draw in increasing depth.
//
// Screen points are in pixels of the camera's target, origin bottom-left;
// viewport points are fractions of the camera's rect; z is the distance
// along the camera's forward in metres.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/render/RenderGeometry.h"

namespace platform {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
 public:
  float depth = 0.0f;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  int cullingMask = -1;  // bit per layer
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  Rect rect{0, 0, 1, 1};  // viewport as fractions of the target
  bool invertCulling = false;  // mirrored views
  // A helper that code renders itself (mirror cameras): camera switchers leave it alone.
  bool renderedByHand = false;
  // Draw ranges and levels of detail take distances as this many times longer: a camera drawing
  // into a small texture (a mirror) leaves out small and far things sooner.
  float detailDistanceScale = 1.0f;
  // Culling keeps only what lies in this part of the view (fractions of it, origin bottom-left),
  // the rest is not drawn: a mirror's camera narrows it to where its surface shows on screen.
  Rect cullingRect{0, 0, 1, 1};
  // Radians: things whose box looks smaller than this are left out (0: nothing is); a mirror
  // drawn into a small texture leaves out what would cover less than a texel or two.
  float smallestAngle = 0.0f;
  std::shared_ptr<RenderTexture> targetTexture;  // null: the screen

  // The first enabled camera tagged "MainCamera" (null if none).
  static Camera* main();
  // Enabled cameras of the running world, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  // The camera being culled or drawn right now (null outside the render step);
  // OnWillRenderObject reads it to learn which camera is about to draw.
  static Camera* current() { return current_; }

  // Renders this camera once, now, also when it is disabled (mirror cameras):
  // culls, calls OnWillRenderObject, and draws into its target with a GPU.
  void Render();

  // Pixels of the target covered by the camera.
  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }
  float aspect() const;

  // View and projection: computed from the transform and the fields unless
  // overridden (mirror and water cameras set them).
  Matrix4x4 worldToCameraMatrix() const;
  void SetWorldToCameraMatrix(const Matrix4x4& m) { viewOverride_ = m; }
  void ResetWorldToCameraMatrix() { viewOverride_.reset(); }
  Matrix4x4 projectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& m) { projectionOverride_ = m; }
  void ResetProjectionMatrix() { projectionOverride_.reset(); }
  // The usual projection for this camera's fields (also when overridden).
  Matrix4x4 defaultProjectionMatrix() const;
  Vector3 cameraPosition() const;
  // How much longer distances count for draw ranges than through a 60-degree lens: the lens
  // (a scope keeps the near levels of detail) times detailDistanceScale.
  float distanceScale() const;
  // The clip-space matrix culling tests against: projection and view, narrowed to cullingRect.
  Matrix4x4 cullingMatrix() const;

  Ray ScreenPointToRay(Vector3 screenPoint) const;
  Ray ViewportPointToRay(Vector3 viewportPoint) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
  Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;
  Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Camera>& t) {
    t.field("depth", &Camera::depth)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("rect", &Camera::rect)
        .field("invertCulling", &Camera::invertCulling);
  }

 private:
  friend class RenderSystem;
  static inline Camera* current_ = nullptr;
  std::optional<Matrix4x4> viewOverride_;
  std::optional<Matrix4x4> projectionOverride_;
};

}  // namespace platform
