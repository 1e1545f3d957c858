#pragma once
// The low-level renderer: GPU resources by handle and an immediate frame API.
// Every call draws at once in call order; the caller (the camera, renderer,
// UI and effect components) decides what is visible and in which order, and
// sorts transparent draws back to front.
//
// A frame: beginFrame(); setEnvironment(); [shadow pass]; for each camera
// beginCamera() ... draw* ... endCamera(); applyColorTint(); beginUi() ...
// endUi(); then GpuContext::present() (finishView() first when no UI is drawn).

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"

namespace platform {

class Font;
class GpuContext;

// Scene-wide lighting and fog, kept until changed.
struct Environment {
  bool fog = false;
  float fogDensity = 0.01f;  // exponential-squared: f = exp(-(density * distance)^2)
  glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  glm::vec3 sunDirection{0.3f, -1.0f, 0.4f};  // the way the light travels (the light's forward)
  glm::vec3 sunColor{1.0f};                   // already multiplied by intensity
  glm::vec3 ambient{0.2f};
  // 0: per-vertex light; 1: per-pixel; 2+: specular; 4: shadow map; 5: soft shadows.
  int quality = 3;
  float time = 0.0f;  // seconds, for water motion
  // Lit and terrain shaders treat textures as display colours, light them in linear light and
  // bring them back through a filmic curve scaled by `exposure`; fog also brightens toward the sun.
  bool toneMapping = false;
  float exposure = 1.0f;
};

struct CameraSetup {
  RenderTarget target;
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, w, h as fractions of the target; origin bottom-left
  ClearMode clear = ClearMode::SolidColor;
  glm::vec4 background{0.19f, 0.30f, 0.47f, 1.0f};
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  bool invertCulling = false;          // for mirrored (reflection) cameras
  const Material* skybox = nullptr;    // ClearMode::Skybox: a "skybox" material (cubemap "_Tex")
  // Draw the skybox at drawSky() (or endCamera) only where the opaque draws left the depth clear,
  // instead of over the whole viewport at once; the caller draws transparent things after drawSky().
  bool skyAfterOpaque = false;
  // The slice of the depth buffer the draws land in. A view drawn first into the nearest slice
  // (a first-person overlay) covers what later views draw behind it, which the rasterizer then
  // skips; draws without the depth test stay behind it too.
  glm::vec2 depthRange{0.0f, 1.0f};
};

class Renderer {
 public:
  // Compiles every shader in `context`. The renderer must be destroyed before its context.
  static std::unique_ptr<Renderer> create(GpuContext& context, std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // --- resources ---------------------------------------------------------
  // Invalid data (mismatched stream lengths, indices out of range) is refused
  // with an invalid handle and a logged reason naming `label`.
  MeshHandle createMesh(const RenderMeshData& mesh, std::string_view label = "mesh");
  int submeshCount(MeshHandle mesh) const;
  TextureHandle createTexture(const RenderImage& image, TextureOptions options = {}, std::string_view label = "texture");
  glm::ivec2 textureSize(TextureHandle texture) const;
  CubemapHandle createCubemap(const RenderCubemapData& cubemap, std::string_view label = "cubemap");
  RenderTextureHandle createRenderTexture(int width, int height);
  bool resizeRenderTexture(RenderTextureHandle rt, int width, int height);
  glm::ivec2 renderTextureSize(RenderTextureHandle rt) const;
  // The colour buffer as a texture, for materials ("_ReflectionTex"). Owned by the render texture.
  TextureHandle renderTextureColor(RenderTextureHandle rt) const;

  void destroy(MeshHandle mesh);
  void destroy(TextureHandle texture);
  void destroy(CubemapHandle cubemap);
  void destroy(RenderTextureHandle rt);
  // Drops the GPU copies of a font's atlases (call before destroying the Font).
  void forgetFont(const Font& font);

  glm::ivec2 targetSize(RenderTarget target) const;

  // --- frame ------------------------------------------------------------
  void beginFrame();
  void setEnvironment(const Environment& env);
  // Mipmapped textures blend two levels (on) or take the nearer one (off, cheaper); default on.
  void setTrilinear(bool on);
  const Environment& environment() const { return env_; }
  // The screen's cameras draw at this fraction of the screen's size (0.5 to 1; 1 the default),
  // stretched over the screen by finishView(), beginUi() or readPixels() of the screen; the UI
  // stays at the screen's size.
  void setRenderScale(float scale);
  float renderScale() const;
  // Puts the 3D view drawn so far onto the screen (nothing at scale 1).
  void finishView();

  // Sun shadow map (used while quality >= 4): draw the casters between begin and end.
  void beginShadowPass(const glm::mat4& lightViewProjection, int resolution = 2048);
  void drawShadowCaster(MeshHandle mesh, int submesh, const glm::mat4& model);
  void drawShadowCasterInstanced(MeshHandle mesh, int submesh, std::span<const glm::mat4> models);
  void endShadowPass();
  // Forget this frame's shadow map (the lit shader stops sampling it).
  void clearShadows();

  void beginCamera(const CameraSetup& camera);
  // Goes on drawing in the open camera through another view (its matrices, winding and depth
  // range) on the same target and viewport: no clear, a pending sky stays pending.
  void continueCamera(const CameraSetup& camera);
  // The joint palette of the skinned draws (drawMesh, drawShadowCaster) that follow: per joint its
  // world matrix x inverse bind, in the draw's model frame. Empty: a skinned mesh draws as bound.
  void setSkin(std::span<const glm::mat4> palette);
  void drawMesh(MeshHandle mesh, int submesh, const Material& material, const glm::mat4& model);
  void drawMeshInstanced(MeshHandle mesh, int submesh, const Material& material, std::span<const glm::mat4> models);
  // A camera-facing ribbon through the points (line renderers, trails).
  void drawLine(std::span<const LinePoint> points, const Material& material);
  void drawParticles(std::span<const Particle> particles, const Material& material);
  // The skybox of a camera begun with skyAfterOpaque (nothing otherwise); endCamera calls it too.
  void drawSky();
  void endCamera();

  // Full-screen colour tint: every pixel becomes pixel * multiply + add.
  void applyColorTint(RenderTarget target, glm::vec3 multiply, glm::vec3 add = glm::vec3(0.0f));

  // --- 2D UI in pixels of the target, origin bottom-left ------------------
  void beginUi(RenderTarget target);
  void drawUiRect(const PixelRect& rect, glm::vec4 color);
  // Horizontal fills from the left, vertical from the bottom, radial
  // clockwise from the top; `fill` in [0, 1]. uvRect = (u0, v0, u1, v1).
  void drawUiImage(const PixelRect& rect, TextureHandle texture, glm::vec4 color, FillMode mode = FillMode::None,
                   float fill = 1.0f, glm::vec4 uvRect = glm::vec4(0, 0, 1, 1));
  void drawUiText(Font& font, std::string_view utf8, const PixelRect& rect, float size, glm::vec4 color,
                  TextAlign align = TextAlign::UpperLeft, bool wrap = false);
  // Turns later UI draws (quads and text) anticlockwise by `degrees` about `centre`; 0 stops.
  // Clips stay axis-aligned. beginUi resets it.
  void setUiRotation(float degrees, glm::vec2 centre);
  // Lights a diagonal band across later UI images (a shine sweep): its centre at `position` (0 the
  // bottom-left corner, 1 the top-right) and `width` wide in the same units; width 0 stops.
  // beginUi resets it.
  void setUiShine(float position, float width);
  // Clips later UI draws to a rectangle (scroll views); nests by intersection.
  void pushUiClip(const PixelRect& rect);
  void popUiClip();
  void endUi();

  // --- read-back --------------------------------------------------------
  // Rows from the top down (as a PNG). Waits for the GPU.
  ImageRgba8 readPixels(RenderTarget target);

  RenderStats stats() const { return stats_; }
  // GPU memory of every texture, cubemap (mip chains included), render texture, the shadow map and
  // the scaled 3D view.
  std::int64_t textureBytes() const;

  struct Impl;  // GL state, internal to Renderer.cpp

 private:
  explicit Renderer(GpuContext& context);
  GpuContext& context_;
  Environment env_;
  RenderStats stats_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
