#pragma once
// The render step of one world, plugged into engine.hooks.render on first use.
//
// Every frame, in every mode: cameras in depth order cull the enabled mesh
// renderers (frustum and culling mask); each renderer a camera sees gets
// OnWillRenderObject on its object's running components, and a renderer that
// no camera sees any more gets OnBecameInvisible. When a GPU is attached it
// then draws: per camera opaque meshes front to back in turns (what covers,
// the ground, cut-outs; see Drawable.h), the skybox where nothing opaque is,
// then transparent ones back to front; then the overlays (screen
// effects); then the UI pass, or without one OnGUI of every running
// component, GPU or not.
//
// GPU copies of meshes, textures, cubemaps and materials are made on first
// use and kept while their asset lives.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/assets/CubemapData.h"
#include "platform/assets/MaterialData.h"
#include "platform/assets/MeshData.h"
#include "platform/assets/TextureData.h"
#include "platform/core/Ref.h"
#include "platform/render/Drawable.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RenderView.h"

namespace platform {

class Camera;
class Drawable;
class Engine;
class Light;
class MeshRenderer;
class Renderer;

class RenderSystem {
 public:
  // The system of `engine`, made and hooked in on first use; a new world gets a new one.
  static RenderSystem& Of(Engine& engine);
  // The running world's system, or null when nothing in it has asked for one.
  static RenderSystem* Current();
  // Called for every new system right after it is hooked in (outside any render hook unless the
  // system itself was first asked for there); the UI plugs itself in this way.
  static void AddCreationListener(std::function<void(RenderSystem&)> listener);

  // The renderer frames are drawn with; null (the default) in headless runs.
  // Detaching or replacing it frees every GPU copy made with the old one, so
  // do it before destroying that renderer.
  static void AttachGpu(Renderer* renderer);
  static Renderer* gpu();
  // The program's headless run, where nothing draws and nothing reads what the cameras saw or
  // the UI's draw list: cameras cull only the renderers whose objects listen for it
  // (OnWillRenderObject, OnBecameInvisible), so those callbacks fire as before, and the UI lays
  // out and runs OnGUI without making draw commands. Off by default (tests read both); ignored
  // while a GPU is attached.
  static void SetNothingDraws(bool on);
  static bool nothingDraws();
  // Changes whenever a different renderer is attached (GPU handles are tied to one).
  static std::uint64_t gpuGeneration();

  explicit RenderSystem(Engine& engine);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  void Add(Camera* camera);
  void Remove(Camera* camera);
  void Add(MeshRenderer* renderer);
  void Remove(MeshRenderer* renderer);
  void Add(Light* light);
  void Remove(Light* light);
  // Enabled components, in the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  // The first enabled directional light.
  Light* sun() const;

  // Lines, trails, particles, instanced meshes and terrain (see Drawable.h).
  void Add(Drawable* drawable);
  void Remove(Drawable* drawable);
  const std::vector<Drawable*>& drawables() const { return drawables_; }

  // The hook body: culling, callbacks, drawing.
  void Render();
  // Called when a scene has loaded: makes the GPU copies of every mesh renderer's mesh and
  // materials in the world (inactive objects and templates too) and draws each material, the
  // sky, particles and the UI once out of sight, so a software rasterizer compiles its shader
  // variants during the load instead of in the first frames of play. Nothing without a GPU.
  void Prepare();
  // One camera at once, enabled or not (Camera::Render): its culling and callbacks, and its
  // drawing with a GPU. Per-pixel lights follow QualitySettings::pixelLightCount as it is now.
  void RenderNow(Camera& camera);

  struct FrameStats {
    int cameras = 0;         // cameras that rendered
    int visible = 0;         // renderer-camera pairs that passed culling
    int drawCalls = 0;       // GPU draws (0 without a GPU)
  };
  const FrameStats& lastFrame() const { return stats_; }

  // Drawn after the cameras and before OnGUI; the renderer is null without a GPU.
  std::vector<std::function<void(Renderer*)>> overlays;
  // The UI, drawn after the overlays (so screen effects leave it alone); the renderer is null
  // without a GPU. When set it also runs OnGUI, because what OnGUI draws joins the UI's list.
  std::function<void(Renderer*)> uiPass;

  Engine& engine() const { return engine_; }

  // GPU copies (invalid handles without a GPU or for bad data).
  MeshHandle MeshFor(const std::shared_ptr<const MeshData>& mesh);
  TextureHandle TextureFor(const std::shared_ptr<const TextureData>& texture);
  CubemapHandle CubemapFor(const std::shared_ptr<const CubemapData>& cubemap);
  // The renderer's material for an asset; null gives plain white "lit".
  const Material& MaterialFor(const std::shared_ptr<const MaterialData>& material);
  // While the sun's shadow map draws: its frustum, with the main camera's eye and lens for the
  // levels of detail. Null otherwise.
  const RenderView* shadowView() const { return inShadowPass_ ? &shadowView_ : nullptr; }

 private:
  template <class Asset, class Value>
  struct CacheEntry {
    std::weak_ptr<const Asset> asset;
    Value value;
  };
  struct Visible {
    Ref<MeshRenderer> renderer;
    float distance;
    bool transparent;
    bool ground = false;  // drawn with the terrain shader: in the ground's opaque turn
  };

  void FreeGpuCopies();
  void SweepExpired();
  // Frustum and layer culling of one camera, with OnWillRenderObject for what it sees.
  void Cull(Camera& camera, const std::vector<Ref<MeshRenderer>>& candidates, std::vector<Visible>& visible);
  void BeginGpuFrame(Renderer& r);
  // `overlay`, a later camera that only clears depth over the same view (the first-person rifle),
  // is drawn in the same pass: its opaque draws first, in front of all of `camera`'s, its
  // transparent ones last.
  void DrawCamera(Camera& camera, std::vector<Visible>& visible, Camera* overlay = nullptr,
                  std::vector<Visible>* overlayVisible = nullptr);
  void DrawOpaque(Camera& camera, const RenderView& view, const std::vector<Visible>& visible);
  void DrawTransparent(Camera& camera, const RenderView& view, const std::vector<Visible>& visible);
  void DrawVisible(Camera& camera, const Visible& v);
  void DrawShadows();
  // Drawables and camera effects (RenderSystem.cpp, last section).
  // The transparent drawables, or with `turn` the opaque ones of that turn.
  void DrawDrawables(Camera& camera, const RenderView& view, bool transparent, OpaqueTurn turn = OpaqueTurn::Cover);
  void DrawDrawableShadows();
  void ReleaseDrawableGpu();
  void ApplyCameraEffects(Camera& camera, RenderTarget target);

  Engine& engine_;
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<Drawable*> drawables_;
  std::vector<Ref<MeshRenderer>> visibleLastFrame_;
  std::vector<Ref<MeshRenderer>> seen_;  // this frame's, so far
  FrameStats stats_;
  RenderView shadowView_;
  bool inShadowPass_ = false;
  std::uint64_t generation_ = 0;  // of the renderer the caches below belong to
  std::map<const MeshData*, CacheEntry<MeshData, MeshHandle>> meshes_;
  std::map<const TextureData*, CacheEntry<TextureData, TextureHandle>> textures_;
  std::map<const CubemapData*, CacheEntry<CubemapData, CubemapHandle>> cubemaps_;
  std::map<const MaterialData*, CacheEntry<MaterialData, Material>> materials_;
  Material defaultMaterial_{"lit"};
  int framesSinceSweep_ = 0;
  std::uint64_t serial_ = 0;  // frames rendered; renderers stamp the frame they were seen in
};

}  // namespace platform
