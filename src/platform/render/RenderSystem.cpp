/*
 * Draws an engine's scene each frame and keeps the GPU copies of its assets. Render sorts the
 * cameras, opens the GPU frame with its shadow map, culls per camera while running callbacks, then
 * draws the cameras, overlays and UI; without a GPU it still culls and calls back. Culling
 * finishes for the frame's cameras before their drawing starts, so renderers are held by handle
 * and checked again when drawn. MeshFor, TextureFor, CubemapFor and MaterialFor fill caches keyed
 * by asset address, and a global generation number tells a system when its handles belong to a
 * renderer that has been replaced.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <span>

#include <glm/gtc/matrix_transform.hpp>

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/AssetConvert.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorTintEffect.h"
#include "platform/render/Drawable.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projection.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

// The draws made while it lives follow the renderer's bones (none for a rigid mesh).
class SkinScope {
 public:
  // SkinPalette fills the array and returns how many matrices it wrote, which becomes the length
  // of the span; a count of 0 gives an empty span, the same as no skin.
  SkinScope(Renderer& r, MeshRenderer& mr) : r_(r) {
    std::array<glm::mat4, kMaxSkinJoints> palette;
    r_.setSkin(std::span(palette.data(), mr.SkinPalette(palette)));
  }
  // Clears the bones so that the next mesh drawn does not follow this one's skeleton.
  ~SkinScope() { r_.setSkin({}); }
  SkinScope(const SkinScope&) = delete;
  SkinScope& operator=(const SkinScope&) = delete;

 private:
  // Held by reference, so the renderer must outlive the scope.
  Renderer& r_;
};

// State shared by the whole process: one GPU renderer, and the system of the engine that last
// asked for one. Systems are held weakly, so these statics do not keep a system alive after its
// engine drops the hooks that own it.
struct Globals {
  Renderer* gpu = nullptr;
  bool nothingDraws = false;
  std::uint64_t generation = 1;
  Engine* engine = nullptr;
  std::weak_ptr<RenderSystem> system;  // owned by that engine's render hook
  std::vector<std::weak_ptr<RenderSystem>> all;
  std::vector<std::function<void(RenderSystem&)>> created;
};
Globals& globals() {
  static Globals g;
  return g;
}

// True only when the material sets _ZTest below 0.5; a material without the float counts as depth
// tested.
bool drawsOverDepth(const MaterialData& m) {
  auto it = m.floats.find("_ZTest");
  return it != m.floats.end() && it->second < 0.5f;
}

bool isTransparentShader(const std::string& shader) {
  return shader == "transparent" || shader == "scopelens" || shader == "particles" || shader == "water";
}

// OnWillRenderObject of the object's running components. A callback may add
// or remove components or destroy the object, so the object is re-read by handle.
void callWillRender(GameObject* go) {
  const Ref<GameObject> ref(go);
  for (std::size_t i = 0;; ++i) {
    GameObject* g = ref.get();
    if (!g || i >= g->components().size()) return;
    Component* c = g->components()[i].get();
    if (c->typeInfo() && (c->typeInfo()->callbacks & kCallOnWillRenderObject) && Engine::Runs(c))
      c->OnWillRenderObject();
  }
}

// Whether anything on the object hears of its renderer being seen or no longer seen.
bool listensForVisibility(const GameObject& go) {
  for (const auto& c : go.components())
    if (c->typeInfo() && (c->typeInfo()->callbacks & (kCallOnWillRenderObject | kCallOnBecameInvisible))) return true;
  return false;
}

glm::vec4 toVec(Color c) { return {c.r, c.g, c.b, c.a}; }

// Counts only tints that are active and enabled, the same test ApplyCameraEffects makes before
// applying one.
bool hasEffects(const Camera& cam) {
  for (ColorTintEffect* tint : cam.GetComponents<ColorTintEffect>())
    if (tint->isActiveAndEnabled()) return true;
  return false;
}

// `over`, drawn next after `under`, only clears depth and draws over the whole of under's view:
// its picture can be drawn first, into the nearest slice of depth, and under's world then skips
// the pixels it covers. Not when under's own screen effect would then reach over's picture.
bool DrawsOver(const Camera& under, const Camera& over) {
  return over.clearFlags == CameraClearFlags::Depth && over.targetTexture == under.targetTexture &&
         over.rect == under.rect && !hasEffects(under) &&
         (under.clearFlags == CameraClearFlags::Skybox || under.clearFlags == CameraClearFlags::SolidColor);
}

// Depth slice of a camera drawn over another in one pass.
constexpr float kOverlayDepth = 1.0f / 64.0f;

}  // namespace

// ---- lifetime ---------------------------------------------------------------------------

RenderSystem& RenderSystem::Of(Engine& engine) {
  // Returns the engine's system, creating it on first use. The two hooks hold the shared pointer,
  // so the system lives as long as the engine keeps them. If a new engine sits at the address of a
  // destroyed one, the address test passes but lock() fails, and a new system is made.
  Globals& g = globals();
  if (g.engine == &engine)
    if (auto s = g.system.lock()) return *s;
  auto sys = std::make_shared<RenderSystem>(engine);
  engine.hooks.render.push_back([sys] { sys->Render(); });
  engine.hooks.sceneLoaded.push_back([sys] { sys->Prepare(); });
  g.engine = &engine;
  g.system = sys;
  // Drops systems that died with their engines, so the list does not grow with each new engine.
  std::erase_if(g.all, [](const auto& w) { return w.expired(); });
  g.all.push_back(sys);
  // By index: a listener may add another.
  for (std::size_t i = 0; i < g.created.size(); ++i) g.created[i](*sys);
  return *sys;
}

// Listeners run inside Of, for systems created after this call; one that already exists is not
// reported.
void RenderSystem::AddCreationListener(std::function<void(RenderSystem&)> listener) {
  globals().created.push_back(std::move(listener));
}

// Null when no engine is current, or when the last system created belongs to another engine. It
// does not create one; Of does that.
RenderSystem* RenderSystem::Current() {
  Globals& g = globals();
  if (!Engine::Current() || g.engine != Engine::Current()) return nullptr;
  return g.system.lock().get();  // the engine's hook keeps it alive
}

// Swaps the renderer. Attaching the one already in use does nothing, so its copies are kept.
void RenderSystem::AttachGpu(Renderer* renderer) {
  Globals& g = globals();
  if (g.gpu == renderer) return;
  for (auto& w : g.all)
    if (auto s = w.lock()) {
      // The old renderer is still the one gpu() returns here, and the handles can only be
      // destroyed through it, so this must come before g.gpu changes.
      s->FreeGpuCopies();
      s->ReleaseDrawableGpu();
    }
  RenderTexture::ReleaseAll();
  g.gpu = renderer;
  // From here on a generation_ stored earlier no longer matches, which makes the caches start
  // afresh at their next lookup.
  ++g.generation;
}

Renderer* RenderSystem::gpu() { return globals().gpu; }
void RenderSystem::SetNothingDraws(bool on) { globals().nothingDraws = on; }
// The flag counts only while no renderer is attached; Cull then skips objects that have no
// visibility callbacks.
bool RenderSystem::nothingDraws() { return globals().nothingDraws && !globals().gpu; }
std::uint64_t RenderSystem::gpuGeneration() { return globals().generation; }

// The white default material stands in wherever MaterialFor is given no data.
RenderSystem::RenderSystem(Engine& engine) : engine_(engine) { defaultMaterial_.setColor("_Color", glm::vec4(1.0f)); }

RenderSystem::~RenderSystem() { FreeGpuCopies(); }

// Empties the caches. Handles are destroyed only if they were made by the renderer now attached;
// those of an earlier generation are just forgotten, because their numbers could mean something
// else to the new one. Materials go too, as they hold texture and cubemap handles.
void RenderSystem::FreeGpuCopies() {
  Renderer* r = gpu();
  if (r && generation_ == gpuGeneration()) {
    for (auto& [k, e] : meshes_) r->destroy(e.value);
    for (auto& [k, e] : textures_) r->destroy(e.value);
    for (auto& [k, e] : cubemaps_) r->destroy(e.value);
  }
  meshes_.clear();
  textures_.clear();
  cubemaps_.clear();
  materials_.clear();
}

// Destroys the GPU copies of assets nobody holds any more. The caches keep weak pointers, so a
// cached copy never keeps its asset alive, and Render calls this once in 300 frames.
void RenderSystem::SweepExpired() {
  Renderer* r = gpu();
  auto sweep = [r](auto& cache) {
    for (auto it = cache.begin(); it != cache.end();) {
      if (it->second.asset.expired()) {
        if (r) r->destroy(it->second.value);
        // erase returns the next entry, so the iterator is advanced only in the other branch.
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweep(meshes_);
  sweep(textures_);
  sweep(cubemaps_);
  std::erase_if(materials_, [](const auto& kv) { return kv.second.asset.expired(); });
}

// ---- registration -----------------------------------------------------------------------

namespace {
// Adding the same pointer twice leaves one entry. The order of registration is kept, and sun() and
// the camera fallback in DrawShadows depend on it.
template <class T>
void addOnce(std::vector<T*>& v, T* p) {
  if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
// Removing a pointer that is not in the list does nothing.
template <class T>
void removeFrom(std::vector<T*>& v, T* p) {
  std::erase(v, p);
}
}  // namespace

// The lists hold plain pointers, so a component must be removed before it is destroyed.
void RenderSystem::Add(Camera* c) { addOnce(cameras_, c); }
void RenderSystem::Remove(Camera* c) { removeFrom(cameras_, c); }
void RenderSystem::Add(MeshRenderer* r) { addOnce(renderers_, r); }
void RenderSystem::Remove(MeshRenderer* r) { removeFrom(renderers_, r); }
void RenderSystem::Add(Light* l) { addOnce(lights_, l); }
void RenderSystem::Remove(Light* l) { removeFrom(lights_, l); }

// With several directional lights the first registered one that is active and enabled wins; null
// when there is none.
Light* RenderSystem::sun() const {
  for (Light* l : lights_)
    if (l->type == LightType::Directional && l->isActiveAndEnabled()) return l;
  return nullptr;
}

// ---- GPU copies -------------------------------------------------------------------------

MeshHandle RenderSystem::MeshFor(const std::shared_ptr<const MeshData>& mesh) {
  // Returns an empty handle without a GPU or a mesh, so callers test the handle before drawing.
  // Otherwise the mesh is uploaded on first use and found by address afterwards.
  Renderer* r = gpu();
  if (!r || !mesh) return {};
  // Must come before the lookup: a handle from the previous renderer would otherwise be found and
  // returned.
  if (generation_ != gpuGeneration()) {
    FreeGpuCopies();
    generation_ = gpuGeneration();
  }
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) {
    if (it->second.asset.lock() == mesh) return it->second.value;
    r->destroy(it->second.value);  // an old asset at a reused address
    meshes_.erase(it);
  }
  MeshHandle h = r->createMesh(ToRenderMesh(*mesh), mesh->name.empty() ? "mesh" : mesh->name);
  meshes_[mesh.get()] = {mesh, h};
  return h;
}

// Works as MeshFor does: an empty handle without a GPU or texture, an upload on first use, then
// the cached handle.
TextureHandle RenderSystem::TextureFor(const std::shared_ptr<const TextureData>& texture) {
  Renderer* r = gpu();
  if (!r || !texture) return {};
  if (generation_ != gpuGeneration()) {
    FreeGpuCopies();
    generation_ = gpuGeneration();
  }
  auto it = textures_.find(texture.get());
  if (it != textures_.end()) {
    // The address alone proves nothing, since a freed asset's memory may be used again; the weak
    // pointer must still lead to this very texture.
    if (it->second.asset.lock() == texture) return it->second.value;
    r->destroy(it->second.value);
    textures_.erase(it);
  }
  TextureHandle h = r->createTexture(ToRenderImage(*texture));
  textures_[texture.get()] = {texture, h};
  return h;
}

// The cubemap form of TextureFor, with the same checks in the same order.
CubemapHandle RenderSystem::CubemapFor(const std::shared_ptr<const CubemapData>& cubemap) {
  Renderer* r = gpu();
  if (!r || !cubemap) return {};
  if (generation_ != gpuGeneration()) {
    FreeGpuCopies();
    generation_ = gpuGeneration();
  }
  auto it = cubemaps_.find(cubemap.get());
  if (it != cubemaps_.end()) {
    if (it->second.asset.lock() == cubemap) return it->second.value;
    r->destroy(it->second.value);
    cubemaps_.erase(it);
  }
  CubemapHandle h = r->createCubemap(ToRenderCubemap(*cubemap));
  cubemaps_[cubemap.get()] = {cubemap, h};
  return h;
}

// Converts the data once and returns the cached result while the asset lives, so values changed in
// the data afterwards are not read again here. It works without a GPU too, but the texture handles
// are then empty; attaching a renderer changes the generation and the material is built anew.
const Material& RenderSystem::MaterialFor(const std::shared_ptr<const MaterialData>& data) {
  if (!data) return defaultMaterial_;
  if (generation_ != gpuGeneration()) {
    FreeGpuCopies();
    generation_ = gpuGeneration();
  }
  auto it = materials_.find(data.get());
  if (it != materials_.end() && it->second.asset.lock() == data) return it->second.value;
  Material m(data->shader.empty() ? "lit" : data->shader);
  for (const auto& [name, v] : data->floats) m.setFloat(name, v);
  for (const auto& [name, v] : data->colors) m.setColor(name, v);
  // Uploads textures not yet cached, so the first use of a material can be slow; Prepare does this
  // at load.
  for (const auto& [name, slot] : data->textures) m.setTexture(name, TextureFor(slot.texture));
  for (const auto& [name, slot] : data->cubemaps) m.setCubemap(name, CubemapFor(slot.cubemap));
  auto& entry = materials_[data.get()];
  entry = {data, std::move(m)};
  return entry.value;
}

// ---- preparing at load ------------------------------------------------------------------

void RenderSystem::Prepare() {
  // Runs when a scene has loaded. It uploads the meshes and materials the scene refers to and then
  // draws each material once as a tiny speck, so that uploads and shader builds happen here and
  // not in the first frames of play.
  Renderer* r = gpu();
  if (!r) return;
  r->setTrilinear(QualitySettings::GetQualityLevel() >= 4);
  // The first mesh and the first skinned mesh found carry the test draws; which ones they are does
  // not matter, since only the materials vary.
  MeshHandle probe, skinnedProbe;
  std::vector<const Material*> materials;
  std::vector<const MaterialData*> seen;
  // Ignores null and data already taken, so a material shared by many objects is drawn once per
  // target and level.
  auto take = [&](const std::shared_ptr<const MaterialData>& data) {
    if (!data || std::find(seen.begin(), seen.end(), data.get()) != seen.end()) return;
    seen.push_back(data.get());
    materials.push_back(&MaterialFor(data));
  };
  for (const auto& go : engine_.objects())
    for (MeshRenderer* mr : go->GetComponents<MeshRenderer>()) {
      if (!mr->mesh) continue;
      const MeshHandle h = MeshFor(mr->mesh.ptr);
      if (!probe) probe = h;
      if (!skinnedProbe && mr->mesh->skinned()) skinnedProbe = h;
      for (const auto& m : mr->materials) take(m.ptr);
    }
  // A deque, because the materials list points into it and push_back leaves earlier elements where
  // they are; a vector could move them.
  std::deque<Material> cards;  // impostor cards draw their material with the cutout shader
  for (const auto& go : engine_.objects())
    for (InstancedMeshRenderer* ir : go->GetComponents<InstancedMeshRenderer>()) {
      if (!ir->mesh) continue;
      const MeshHandle h = MeshFor(ir->mesh.ptr);
      if (!probe) probe = h;
      for (const auto& m : ir->materials) {
        take(m.ptr);
        if (!ir->cutout || !m) continue;
        // A copy, so that the change of shader does not reach the cached material that other
        // renderers share.
        cards.push_back(MaterialFor(m.ptr));
        cards.back().setShader("cutout");
        materials.push_back(&cards.back());
      }
    }
  for (const auto& go : engine_.objects())
    for (ParticleSystem* ps : go->GetComponents<ParticleSystem>()) take(ps->material.ptr);
  const Material* sky = RenderSettings::skybox ? &MaterialFor(RenderSettings::skybox.ptr) : nullptr;
  // Without a mesh there is nothing to draw with, so the shaders are left to their first use.
  if (!probe) return;

  // Every draw lands on one pixel-sized speck at the centre of a small target and of the screen
  // (both framebuffer kinds), and the screen is cleared again after.
  const RenderTextureHandle rt = r->createRenderTexture(4, 4);
  const TextureHandle reflection = r->renderTextureColor(rt);
  const glm::mat4 speck = glm::scale(glm::mat4(1.0f), glm::vec3(1e-3f));
  const Particle flake{};
  // A skinned body draws with the skinned form of its shaders, the thermal look's included.
  const glm::mat4 bound(1.0f);
  const Material thermal("thermal");
  auto skinnedToo = [&](const Material& m) {
    if (!skinnedProbe) return;
    r->setSkin(std::span(&bound, 1));
    r->drawMesh(skinnedProbe, 0, m, speck);
    r->setSkin({});
  };
  // The same threshold and map sizes as in DrawShadows.
  if (r->environment().quality >= 4) {
    r->beginShadowPass(glm::mat4(1.0f), r->environment().quality >= 5 ? 2048 : 1024);
    r->drawShadowCaster(probe, 0, speck);
    if (skinnedProbe) {
      r->setSkin(std::span(&bound, 1));
      r->drawShadowCaster(skinnedProbe, 0, speck);
      r->setSkin({});
    }
    r->endShadowPass();
  }
  // Shaders are built per quality level: mirrors draw with per-vertex light (level 0), so that
  // level is prepared as well as the one in use.
  const Environment inUse = r->environment();
  const int levels[] = {inUse.quality, 0};
  // When level 0 is already in use the second entry would repeat the first, so the loop runs once.
  for (int i = 0; i < (inUse.quality > 0 ? 2 : 1); ++i) {
    Environment env = inUse;
    env.quality = levels[i];
    r->setEnvironment(env);
    for (const RenderTarget target : {RenderTarget::of(rt), RenderTarget::screen()}) {
      CameraSetup setup;
      setup.target = target;
      setup.clear = sky ? ClearMode::Skybox : ClearMode::SolidColor;
      setup.skybox = sky;
      setup.skyAfterOpaque = true;
      r->beginCamera(setup);
      for (const Material* m : materials) {
        // The sky is drawn by drawSky below, not on a mesh.
        if (m->shader() == "skybox") continue;
        if (m->shader() != "water") {
          r->drawMesh(probe, 0, *m, speck);
          skinnedToo(*m);
          continue;
        }
        Material own = *m;
        own.setTexture("_ReflectionTex", reflection);
        r->drawMesh(probe, 0, own, speck);
      }
      skinnedToo(thermal);
      r->drawSky();
      r->drawParticles(std::span<const Particle>(&flake, 1), defaultMaterial_);
      r->endCamera();
    }
  }
  // The loop may have left level 0 set, so the environment in use is put back.
  r->setEnvironment(inUse);
  r->clearShadows();
  r->beginUi(RenderTarget::screen());
  r->drawUiRect({0, 0, 1, 1}, glm::vec4(0.0f));
  r->endUi();
  CameraSetup wipe;
  wipe.background = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  r->beginCamera(wipe);
  r->endCamera();
  r->destroy(rt);
}

// ---- the frame --------------------------------------------------------------------------

void RenderSystem::Render() {
  // One frame. The steps depend on their order: the GPU frame opens, the cameras are culled with
  // their callbacks, renderers that dropped out of sight are told, and only then are the cameras
  // drawn.
  stats_ = {};
  // A new number for each frame; a renderer whose seenSerial_ equals it has been seen by some
  // camera in this frame.
  ++serial_;
  std::vector<Camera*> cams;
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) cams.push_back(c);
  // Lower depth draws first. The sort is stable, so cameras of equal depth keep their order of
  // registration.
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  // The GPU frame opens before culling: a callback may render a camera at once (mirrors).
  if (Renderer* r = gpu()) BeginGpuFrame(*r);

  // Culling and OnWillRenderObject, per camera. Callbacks may move, hide or
  // destroy things, so everything is held by handle.
  std::vector<Ref<MeshRenderer>> candidates(renderers_.begin(), renderers_.end());
  // A callback may destroy a camera as well, so each is looked up again before culling and before
  // drawing.
  std::vector<Ref<Camera>> camRefs(cams.begin(), cams.end());
  std::vector<std::vector<Visible>> perCamera(camRefs.size());
  seen_.clear();
  for (std::size_t ci = 0; ci < camRefs.size(); ++ci) {
    Camera* cam = camRefs[ci].get();
    if (!cam || !cam->isActiveAndEnabled()) continue;
    ++stats_.cameras;
    // Callbacks run inside Cull, so the current camera is set around it.
    Camera::current_ = cam;
    Cull(*cam, candidates, perCamera[ci]);
    Camera::current_ = nullptr;
  }

  // Renderers that were seen last frame and are not now.
  for (const Ref<MeshRenderer>& ref : visibleLastFrame_) {
    MeshRenderer* r = ref.get();
    // Still seen by at least one camera this frame, so nothing changed for it.
    if (!r || r->seenSerial_ == serial_) continue;
    r->visible_ = false;
    GameObject* go = r->gameObject();
    if (go->isMarkedForRemoval()) continue;
    // Copied as handles first, since OnBecameInvisible may add or remove components while the loop
    // runs.
    std::vector<Ref<Component>> comps;
    for (const auto& c : go->components())
      if (c->enabled()) comps.emplace_back(c.get());
    for (const Ref<Component>& c : comps)
      if (c) c->OnBecameInvisible();
  }
  // Cull added each renderer to seen_ once, whichever camera saw it first, including those
  // rendered through RenderNow. The clear after the move leaves the list definitely empty.
  visibleLastFrame_ = std::move(seen_);
  seen_.clear();

  if (Renderer* r = gpu()) {
    bool screenDrawn = false;
    for (std::size_t ci = 0; ci < camRefs.size(); ++ci)
      if (Camera* cam = camRefs[ci].get(); cam && cam->isActiveAndEnabled()) {
        Camera* next = ci + 1 < camRefs.size() ? camRefs[ci + 1].get() : nullptr;
        // A camera and the next one in order can share a pass when DrawsOver allows it. With
        // cameras A, B and C where B may go over A, one call draws A and B, the extra step of the
        // index skips B, and C follows.
        Camera* overlay = next && next->isActiveAndEnabled() && DrawsOver(*cam, *next) ? next : nullptr;
        Camera::current_ = cam;
        DrawCamera(*cam, perCamera[ci], overlay, overlay ? &perCamera[ci + 1] : nullptr);
        Camera::current_ = nullptr;
        // Only a camera without a target texture draws to the screen.
        if (!cam->targetTexture) screenDrawn = true;
        if (overlay) ++ci;
      }
    if (!screenDrawn) {  // no camera: a black screen rather than last frame's leftovers
      CameraSetup clear;
      clear.background = {0, 0, 0, 1};
      r->beginCamera(clear);
      r->endCamera();
    }
    r->finishView();  // the UI and overlays draw over the whole 3D view at the screen's size
    stats_.drawCalls = r->stats().drawCalls;
  }
  // Called without a GPU as well, so an overlay must accept a null renderer.
  for (auto& overlay : overlays) overlay(gpu());

  // A set uiPass takes the place of the OnGUI calls below.
  if (uiPass) {
    uiPass(gpu());
  } else {
    // OnGUI of every running component, GPU or not.
    std::vector<Ref<Component>> gui(engine_.onGuiComponents().begin(), engine_.onGuiComponents().end());
    // Held by handle and checked just before the call, because one OnGUI may destroy or disable a
    // later component.
    for (const Ref<Component>& c : gui)
      if (c && Engine::Runs(c.get())) c->OnGUI();
  }

  // About every five seconds at 60 frames a second, which spares the walk through the caches in
  // the other frames.
  if (++framesSinceSweep_ >= 300) {
    framesSinceSweep_ = 0;
    SweepExpired();
  }
}

// Opens the GPU frame and copies the static settings into the renderer's environment. Stale copies
// are dropped first, before anything is drawn with them.
void RenderSystem::BeginGpuFrame(Renderer& r) {
  if (generation_ != gpuGeneration()) {
    FreeGpuCopies();
    generation_ = gpuGeneration();
  }
  r.beginFrame();
  Environment env;
  env.fog = RenderSettings::fog;
  env.fogDensity = RenderSettings::fogDensity;
  env.fogColor = toVec(RenderSettings::fogColor);
  env.ambient = glm::vec3(toVec(RenderSettings::ambientLight));
  if (Light* s = sun()) {
    env.sunDirection = s->transform()->forward();
    env.sunColor = glm::vec3(toVec(s->color)) * s->intensity;
  } else {
    // Without a sun the directional light is black and only the ambient light is left.
    env.sunColor = glm::vec3(0.0f);
  }
  // A pixelLightCount of 0 or less overrides the chosen level and selects per-vertex light.
  env.quality = QualitySettings::pixelLightCount <= 0 ? 0 : QualitySettings::GetQualityLevel();
  env.time = static_cast<float>(Time::time);
  env.toneMapping = RenderSettings::toneMapping;
  env.exposure = RenderSettings::exposure;
  // Must come before DrawShadows, which reads the quality and the sun's direction back from the
  // renderer.
  r.setEnvironment(env);
  // Blending mip levels is a high-quality option: below it each pixel reads one level.
  r.setTrilinear(QualitySettings::GetQualityLevel() >= 4);
  r.setRenderScale(QualitySettings::GetRenderScale());
  DrawShadows();
}

// Fills `visible` with what this camera should draw and runs OnWillRenderObject on those objects.
// `candidates` is the caller's own copy of handles, so callbacks may register or remove renderers
// meanwhile; a renderer added during the loop waits for the next cull.
void RenderSystem::Cull(Camera& cam, const std::vector<Ref<MeshRenderer>>& candidates, std::vector<Visible>& visible) {
  const RenderView view = RenderView::Of(cam);
  const bool listenersOnly = nothingDraws();
  for (const Ref<MeshRenderer>& ref : candidates) {
    MeshRenderer* r = ref.get();
    if (!r || !r->isActiveAndEnabled() || !r->mesh) continue;
    // With nothing to draw, the result matters only to objects with callbacks, so the rest skip
    // the bounds tests.
    if (listenersOnly && !listensForVisibility(*r->gameObject())) continue;
    const int layer = r->gameObject()->layer();
    // Bit n of the mask stands for layer n: layer 5 passes if bit 5 (value 32) is set. The range
    // is tested first because shifting a 32-bit value by 32 or more is undefined.
    if (layer < 0 || layer > 31 || ((static_cast<std::uint32_t>(cam.cullingMask) >> layer) & 1u) == 0) continue;
    const WorldBounds b = r->bounds();
    if (!r->DrawsAt(view.eye, b, view.lensScale) || !view.Sees(b) || view.TooSmall(b)) continue;
    ++stats_.visible;
    bool transparent = false, ground = false;
    for (const auto& m : r->materials) {
      // Materials drawn without the depth test go after the opaque ones, or a body drawn
      // later would cover them again.
      if (m && (isTransparentShader(m->shader) || drawsOverDepth(*m))) transparent = true;
      if (m && m->shader == "terrain") ground = true;
    }
    // The distance to the centre of the box is the key for sorting, so a large object sorts by its
    // middle and not by its nearest face.
    visible.push_back({r, glm::distance(view.eye, b.center()), transparent, ground});
    r->visible_ = true;
    // Several cameras may see the same renderer, but it goes into seen_ once per frame.
    if (r->seenSerial_ != serial_) {
      r->seenSerial_ = serial_;
      seen_.push_back(ref);
    }
    // Comes last because the callback may destroy the renderer, after which `r` must not be
    // touched. It runs once for each camera that sees the object.
    callWillRender(r->gameObject());
  }
}

// Culls and draws one camera at once, possibly from a callback while another camera is being
// culled. The outer current camera is kept and put back at the end.
void RenderSystem::RenderNow(Camera& cam) {
  Camera* const outer = Camera::current_;
  // Cull runs callbacks that may destroy the camera, so it is drawn only if the handle still
  // holds.
  const Ref<Camera> self(&cam);
  Camera::current_ = &cam;
  ++stats_.cameras;
  std::vector<Ref<MeshRenderer>> candidates(renderers_.begin(), renderers_.end());
  std::vector<Visible> visible;
  Cull(cam, candidates, visible);
  Renderer* r = gpu();
  if (r && self) {
    const Environment saved = r->environment();
    Environment env = saved;
    // Read from the settings again because they may have changed since the frame opened: a caller
    // that sets pixelLightCount to 0 around this call gets per-vertex light for this camera only,
    // and the saved environment returns afterwards.
    env.quality = QualitySettings::pixelLightCount <= 0 ? 0 : QualitySettings::GetQualityLevel();
    if (env.quality != saved.quality) r->setEnvironment(env);
    DrawCamera(cam, visible);
    if (env.quality != saved.quality) r->setEnvironment(saved);
    stats_.drawCalls = r->stats().drawCalls;
  }
  Camera::current_ = outer;
}

// Draws the sun's shadow map for the frame, or clears it when shadows do not apply. It is placed
// by the main camera, or by the first registered one if there is no main camera.
void RenderSystem::DrawShadows() {
  Renderer* r = gpu();
  Light* s = sun();
  const Environment& env = r->environment();
  Camera* view = Camera::main();
  if (!view && !cameras_.empty()) view = cameras_.front();
  if (env.quality < 4 || !s || s->shadows == LightShadows::None || !view) {
    // Clearing keeps later draws from using the map of an earlier frame.
    r->clearShadows();
    return;
  }
  // The map covers the ground around where the main camera looks.
  constexpr float kRadius = 40.0f;
  // The centre lies 20 units ahead of the camera, so along the line of sight the sphere of radius
  // 40 reaches from 20 units behind the camera to 60 ahead.
  const glm::vec3 center = view->cameraPosition() + view->transform()->forward() * (kRadius * 0.5f);
  const glm::mat4 lightViewProj = sunShadowMatrix(env.sunDirection, center, kRadius);
  const glm::vec3 eye = view->cameraPosition();
  const float lens = view->distanceScale();
  shadowView_ = RenderView::FromMatrices(glm::mat4(1.0f), lightViewProj);
  // The view tests boxes against the light's volume, but distances are measured from the camera,
  // so an object casts with the detail the camera shows.
  shadowView_.eye = eye;
  shadowView_.lensScale = lens;
  r->beginShadowPass(lightViewProj, env.quality >= 5 ? 2048 : 1024);
  for (MeshRenderer* mr : renderers_) {
    if (!mr->isActiveAndEnabled() || !mr->castShadows || !mr->mesh) continue;
    // Only what falls inside the map casts, at the detail the main camera draws it with.
    const WorldBounds b = mr->bounds();
    if (!shadowView_.Sees(b) || !mr->DrawsAt(eye, b, lens)) continue;
    const MeshHandle h = MeshFor(mr->mesh.ptr);
    if (!h) continue;
    const glm::mat4 model = mr->transform()->localToWorldMatrix();
    // Lives for one turn of the loop, so the bones are cleared before the next caster.
    const SkinScope skin(*r, *mr);
    for (int i = 0, n = r->submeshCount(h); i < n; ++i) r->drawShadowCaster(h, i, model);
  }
  // The flag is up only while the drawables draw their casters.
  inShadowPass_ = true;
  DrawDrawableShadows();
  inShadowPass_ = false;
  r->endShadowPass();
}

namespace {

// Translates a camera's settings into the renderer's form. Without a target texture the default
// target of CameraSetup stays.
CameraSetup setupFor(const Camera& cam, RenderSystem& system) {
  CameraSetup setup;
  if (cam.targetTexture) setup.target = RenderTarget::of(cam.targetTexture->handle());
  setup.viewport = {cam.rect.x, cam.rect.y, cam.rect.width, cam.rect.height};
  setup.background = toVec(cam.backgroundColor);
  setup.view = cam.worldToCameraMatrix();
  setup.projection = cam.projectionMatrix();
  setup.invertCulling = cam.invertCulling;
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
      if (RenderSettings::skybox) {
        setup.clear = ClearMode::Skybox;
        setup.skybox = &system.MaterialFor(RenderSettings::skybox.ptr);
        // The sky waits for the drawSky call that DrawCamera makes between the opaque and the
        // transparent draws.
        setup.skyAfterOpaque = true;
      } else {
        // A camera that asks for a skybox when the scene has none clears to its background colour.
        setup.clear = ClearMode::SolidColor;
      }
      break;
    case CameraClearFlags::SolidColor: setup.clear = ClearMode::SolidColor; break;
    case CameraClearFlags::Depth: setup.clear = ClearMode::DepthOnly; break;
    case CameraClearFlags::Nothing: setup.clear = ClearMode::Nothing; break;
  }
  return setup;
}

}  // namespace

// Draws one camera, with `overlay` as a second one in the same pass if given; `overlayVisible`
// must then be given too. The order is overlay opaque, own opaque, sky, own transparent, overlay
// transparent, and screen effects after the pass has ended.
void RenderSystem::DrawCamera(Camera& cam, std::vector<Visible>& visible, Camera* overlay,
                              std::vector<Visible>* overlayVisible) {
  Renderer& r = *gpu();
  // A target texture without a GPU handle cannot be drawn into, so the camera is skipped.
  if (cam.targetTexture && !cam.targetTexture->handle()) return;
  // Opaque front to back within each turn, then transparent back to front.
  auto sortForDrawing = [](std::vector<Visible>& list) {
    // Opaque things at 5 and 20, ground at 2 and glass at 8 and 30 come out as 5, 20, ground 2,
    // glass 30, glass 8. Ground goes after the other opaque things although it is nearer, so
    // pixels they cover can fail its depth test.
    std::stable_sort(list.begin(), list.end(), [](const Visible& a, const Visible& b) {
      if (a.transparent != b.transparent) return !a.transparent;
      if (a.transparent) return a.distance > b.distance;
      if (a.ground != b.ground) return !a.ground;
      return a.distance < b.distance;
    });
  };
  CameraSetup setup = setupFor(cam, *this);
  CameraSetup over;
  if (overlay) {
    over = setupFor(*overlay, *this);
    // The two ranges meet at 1/64 and do not overlap, so whatever the overlay draws with depth is
    // in front of the world, however near the world comes.
    over.depthRange = {0.0f, kOverlayDepth};
    setup.depthRange = {kOverlayDepth, 1.0f};
    sortForDrawing(*overlayVisible);
  }
  r.beginCamera(setup);
  sortForDrawing(visible);
  const RenderView view = RenderView::Of(cam);
  const RenderView overView = overlay ? RenderView::Of(*overlay) : RenderView{};
  // Switches the open pass to the overlay's setup for the given draws and back again, with the
  // current camera following, so the code after it finds the main camera in force.
  auto asOverlay = [&](auto&& draw) {
    Camera::current_ = overlay;
    r.continueCamera(over);
    draw();
    r.continueCamera(setup);
    Camera::current_ = &cam;
  };
  if (overlay) asOverlay([&] { DrawOpaque(*overlay, overView, *overlayVisible); });
  DrawOpaque(cam, view, visible);
  r.drawSky();
  DrawTransparent(cam, view, visible);
  // Transparent parts of the overlay blend with what lies behind them, so the world must be
  // complete by now.
  if (overlay) asOverlay([&] { DrawTransparent(*overlay, overView, *overlayVisible); });
  r.endCamera();
  // With an overlay this normally applies nothing, since DrawsOver refuses a camera that has
  // active effects.
  ApplyCameraEffects(cam, setup.target);
  if (overlay) ApplyCameraEffects(*overlay, over.target);
}

// Mesh renderers and drawables take turns: covering things, then the ground, then cutouts.
// `visible` must already be sorted, because each turn only filters the list.
void RenderSystem::DrawOpaque(Camera& cam, const RenderView& view, const std::vector<Visible>& visible) {
  auto turn = [&](bool ground) {
    for (const Visible& v : visible)
      if (!v.transparent && v.ground == ground) DrawVisible(cam, v);
  };
  turn(false);
  DrawDrawables(cam, view, false, OpaqueTurn::Cover);
  turn(true);
  DrawDrawables(cam, view, false, OpaqueTurn::Ground);
  DrawDrawables(cam, view, false, OpaqueTurn::Cutout);
}

// Relies on the back to front order made in DrawCamera. Transparent drawables are sorted among
// themselves and come after the meshes, whatever their distance.
void RenderSystem::DrawTransparent(Camera& cam, const RenderView& view, const std::vector<Visible>& visible) {
  for (const Visible& v : visible)
    if (v.transparent) DrawVisible(cam, v);
  DrawDrawables(cam, view, true);
}

// Checks the renderer again, because a callback after its culling may have hidden or destroyed it
// or taken its mesh away.
void RenderSystem::DrawVisible(Camera& cam, const Visible& v) {
  Renderer& r = *gpu();
  MeshRenderer* mr = v.renderer.get();
  if (!mr || !mr->isActiveAndEnabled() || !mr->mesh) return;
  const MeshHandle h = MeshFor(mr->mesh.ptr);
  if (!h) return;
  const glm::mat4 model = mr->transform()->localToWorldMatrix();
  const SkinScope skin(r, *mr);
  const int n = r.submeshCount(h);
  for (int i = 0; i < n; ++i) {
    // Stays null when the renderer has no materials, and MaterialFor then gives the white default.
    // Otherwise the last material serves the submeshes left over: with two materials, submesh 2
    // uses material 1.
    std::shared_ptr<const MaterialData> mat;
    if (!mr->materials.empty())
      mat = mr->materials[std::min<std::size_t>(static_cast<std::size_t>(i), mr->materials.size() - 1)].ptr;
    const Material& shared = MaterialFor(mat);
    if (mr->renderTextures().empty()) {
      r.drawMesh(h, i, shared, model);
      continue;
    }
    // A copy for this draw, as the cached material is shared and must not keep this renderer's
    // textures.
    Material own = shared;
    // Leaves out the texture the camera is drawing into, since reading from the current target is
    // undefined in GL.
    for (const auto& [name, rt] : mr->renderTextures())
      if (rt && rt.get() != (cam.targetTexture ? cam.targetTexture.get() : nullptr)) own.setTexture(name, rt->colorTexture());
    r.drawMesh(h, i, own, model);
  }
}

// ---- drawables and camera effects ------------------------------------------------------

void RenderSystem::Add(Drawable* d) { addOnce(drawables_, d); }
void RenderSystem::Remove(Drawable* d) { removeFrom(drawables_, d); }

// Culls the drawables of one kind first and draws them afterwards. `turn` matters only for opaque
// ones.
void RenderSystem::DrawDrawables(Camera& cam, const RenderView& view, bool transparent, OpaqueTurn turn) {
  struct Item {
    // Guards the plain pointer beside it: the drawable is used only while its owner still exists.
    Ref<Behaviour> owner;
    Drawable* drawable;
    float distance;
  };
  std::vector<Item> items;
  const std::vector<Drawable*> all = drawables_;  // a height source may enable things
  for (Drawable* d : all) {
    if (d->drawsTransparent() != transparent || (!transparent && d->opaqueTurn() != turn)) continue;
    Behaviour& owner = d->drawableOwner();
    if (!owner.isActiveAndEnabled() || !view.SeesLayer(owner.gameObject()->layer())) continue;
    float distance = 0.0f;
    if (d->Cull(view, distance)) items.push_back({Ref<Behaviour>(&owner), d, distance});
  }
  // Only transparent items need an order, farthest first; opaque ones keep their order of
  // registration.
  if (transparent)
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
  for (const Item& it : items)
    if (it.owner) it.drawable->Draw(*gpu(), *this, view);
}

// Runs inside the open shadow pass of DrawShadows, and leaves it to each drawable to choose its
// casters.
void RenderSystem::DrawDrawableShadows() {
  for (Drawable* d : drawables_)
    if (d->drawableOwner().isActiveAndEnabled()) d->DrawShadowCasters(*gpu(), *this);
}

// AttachGpu calls this before the swap, so the drawables get the renderer that made their
// resources, or null if there was none.
void RenderSystem::ReleaseDrawableGpu() {
  for (Drawable* d : drawables_) d->ReleaseGpu(gpu());
}

// Tints are applied one after another in the order of the camera's components, so each works on
// the result of the one before.
void RenderSystem::ApplyCameraEffects(Camera& cam, RenderTarget target) {
  for (ColorTintEffect* tint : cam.GetComponents<ColorTintEffect>())
    if (tint->isActiveAndEnabled()) tint->Apply(*gpu(), target);
}

}  // namespace platform
