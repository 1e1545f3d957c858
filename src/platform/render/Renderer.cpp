/*
 * Turns CPU-side meshes, textures and draw requests into OpenGL calls, and owns the GL objects
 * behind the handles it gives out. A frame runs from beginFrame and setEnvironment through an
 * optional shadow pass, then one or more cameras (beginCamera, draws, endCamera), and last the UI
 * pass. A mesh draw looks up its handle, picks a program from the material's shader name and the
 * quality level, uploads uniforms and sets blend, depth and culling before it draws. Particles,
 * lines and UI quads are built on the CPU and streamed. The passes share one Impl, whose serial
 * number tells a program when its per-frame uniforms are stale.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include "platform/render/Font.h"
#include "platform/render/GpuContext.h"
#include "platform/render/ScaledView.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/ShaderVariants.h"
#include "platform/render/SkinnedPrograms.h"
#include "platform/render/StreamBuffer.h"

namespace platform {

namespace {

// What a material's shader name comes down to. The kind picks the program, the blending and depth
// writes, and the extra uniforms and texture units to fill; Unknown ends at the magenta error
// program instead of dropping the draw.
enum class Kind { Lit, Cutout, Terrain, Unlit, Transparent, Thermal, Water, ScopeLens, Skybox, Ui, Particles, Unknown };

// The match is exact and case-sensitive, so "Lit" gives Unknown. It runs anew at each draw, which
// lets a material change its shader between draws.
Kind kindOf(const std::string& shader) {
  if (shader == "lit") return Kind::Lit;
  if (shader == "cutout") return Kind::Cutout;
  if (shader == "terrain") return Kind::Terrain;
  if (shader == "unlit") return Kind::Unlit;
  if (shader == "transparent") return Kind::Transparent;
  if (shader == "thermal") return Kind::Thermal;
  if (shader == "water") return Kind::Water;
  if (shader == "scopelens") return Kind::ScopeLens;
  if (shader == "skybox") return Kind::Skybox;
  if (shader == "ui") return Kind::Ui;
  if (shader == "particles") return Kind::Particles;
  return Kind::Unknown;
}

// A mat4 attribute takes four consecutive locations, one a column, so the model matrix fills 4 to
// 7 and the joints can start no lower than 8. The UI program reuses location 4 for its shine, in a
// vertex array of its own.
constexpr GLuint kAttrModel = 4;
constexpr GLuint kAttrJoints = 8, kAttrWeights = 9;
// The test against this is a strict "less than", and a material without _Glossiness reads as 0, so
// it counts as matte.
constexpr float kMatteGlossiness = 0.1f;


// The slots of vbo are positions, normals, uvs, colours, joints and weights, in that order. A
// stream the mesh lacks leaves its slot at 0, which glDeleteBuffers ignores, so the six can be
// deleted together.
struct GpuMesh {
  GLuint vao = 0, ibo = 0;
  GLuint vbo[6] = {0, 0, 0, 0, 0, 0};
  bool hasNormals = false, hasUvs = false, hasColors = false, skinned = false;
  std::vector<RenderSubMesh> submeshes;
};

// For a render texture's colour buffer bytes stays 0, because textureBytes() counts that memory
// through the render texture. The owned flag makes destroy(TextureHandle) refuse it.
struct GpuTexture {
  GLuint id = 0;
  glm::ivec2 size{0};
  std::int64_t bytes = 0;  // with its mip chain
  bool ownedByRenderTexture = false;
  bool mipmapped = false;
};

struct GpuCubemap {
  GLuint id = 0;
  int size = 0;
  std::int64_t bytes = 0;
};

// The colour buffer is held as an ordinary handle into Impl::textures, so a material samples it
// like any other texture. The framebuffer and the depth buffer belong to this entry alone.
struct GpuRenderTexture {
  GLuint fbo = 0, depth = 0;
  TextureHandle color;
  glm::ivec2 size{0};
};

// The atlas version and height at the last upload. drawUiText compares both with the font's atlas
// and uploads again when either differs.
struct FontTexture {
  GLuint id = 0;
  std::uint32_t version = 0;
  int height = 0;
};

// The interleaved vertex of lines and particles. Its fields go to locations 0, 2 and 3, the same
// as a mesh's position, uv and colour; location 1, the normal, is not fed.
struct DynVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

// The local x and y run from 0 to 1 over the quad whatever its size or rotation. The fill mode is
// 0 for a plain quad and 3 for a radial fill; straight fills are cut on the CPU and arrive as mode
// 0.
struct UiVertex {
  glm::vec2 position;
  glm::vec4 extra;  // local x, local y, fill mode, fill amount
  glm::vec2 uv;
  glm::vec4 color;
  glm::vec2 shine;  // band centre across the quad (0..1 along its diagonal), band width; 0 = none
};



// A location of -1 means the linked program has no such uniform. Skipping it lets one routine feed
// programs that use different subsets. Like the setters below, it writes to the program in use, so
// glUseProgram must come first.
void setVec3(GLint loc, glm::vec3 v) {
  if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}
void setVec4(GLint loc, glm::vec4 v) {
  if (loc >= 0) glUniform4f(loc, v.x, v.y, v.z, v.w);
}
void setFloat(GLint loc, float v) {
  if (loc >= 0) glUniform1f(loc, v);
}
void setInt(GLint loc, int v) {
  if (loc >= 0) glUniform1i(loc, v);
}
// GLM stores matrices by column, as GL expects them, hence no transpose.
void setMat4(GLint loc, const glm::mat4& m) {
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]);
}

// A float attribute of the bound vertex array at `offset` of the bound GL_ARRAY_BUFFER.
void pointAttribute(GLuint attr, GLint comps, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(attr);
  glVertexAttribPointer(attr, comps, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

}  // namespace

// The renderer's whole GL state: programs, resource tables, the current camera, the shadow map and
// the UI batch. The free functions in this file take it by reference, so a change to a field's
// meaning reaches well beyond the class's methods.
struct Renderer::Impl {
  ShaderVariants lit{"lit", shader_src::kLitVertex, shader_src::kLitFragment};
  ShaderVariants litMatte{"lit", shader_src::kLitVertex, shader_src::kLitFragment, "#define WS_VERTEX_SPECULAR 1\n"};
  ShaderVariants terrain{"terrain", shader_src::kTerrainVertex, shader_src::kTerrainFragment};
  // Below level 4, a ground whose colours were baked into one texture (`_DetailTex`).
  ShaderVariants terrainBaked{"terrain", shader_src::kTerrainVertex, shader_src::kTerrainFragment,
                               "#define WS_BAKED_GROUND 1\n"};
  ShaderProgram cutout, unlit, thermal, water, scope, error, shadow, skybox, tint, particle, ui;
  SkinnedPrograms skinned;
  // Stays in force until the next setSkin. While it is empty, a skinned mesh is drawn as bound,
  // with the rigid program.
  std::vector<glm::mat4> palette;  // setSkin: the joints of the next skinned draws
  glm::mat4 shadowViewProj{1.0f};

  // One counter serves meshes, textures, cubemaps and render textures, so an id is not handed out
  // twice even across kinds. It starts at 1 because 0 means "none".
  std::uint32_t nextId = 1;
  std::unordered_map<std::uint32_t, GpuMesh> meshes;
  std::unordered_map<std::uint32_t, GpuTexture> textures;
  bool trilinear = true;  // mipmapped textures blend two levels (else the nearer level only)
  std::unordered_map<std::uint32_t, GpuCubemap> cubemaps;
  std::unordered_map<std::uint32_t, GpuRenderTexture> renderTextures;

  // Bound where a material names no texture or a handle is stale, so that a sampler still reads
  // something defined.
  GLuint whiteTex = 0, flatNormalTex = 0, blackCube = 0, dummyShadow = 0;
  GLuint emptyVao = 0, dynVao = 0, uiVao = 0;
  // Per-frame data streams through these; no draw allocates a buffer of its own.
  std::unique_ptr<StreamBuffer> instanceStream, dynStream, uiStream;
  ScaledView view3d;  // the screen's 3D view at the render scale

  // Current camera.
  bool inCamera = false;
  // A borrowed pointer to the caller's material, which must stay alive until drawSky() or
  // endCamera() has run.
  const Material* pendingSky = nullptr;  // drawn by drawSky() or endCamera()
  glm::mat4 skyRot{1.0f}, skyProj{1.0f};
  glm::mat4 view{1}, viewProj{1};
  glm::vec3 cameraPos{0};
  glm::vec2 depthRange{0.0f, 1.0f};
  bool depthCollapsed = false;  // the range pinned at its near end for a draw without the depth test
  // Raised whenever an input of setFrameUniforms changes: a new frame, environment, view or shadow
  // state. Code that changes one of those inputs must raise it too, or programs already used keep
  // the old values.
  std::uint64_t serial = 1;

  // Shadow map.
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowRes = 0;
  // inShadow holds between beginShadowPass and endShadowPass. shadowValid holds from the end of
  // that pass until the next beginFrame or clearShadows, so a map is not carried over into a later
  // frame.
  bool inShadow = false, shadowValid = false;
  glm::mat4 shadowMatrix{1};

  // UI pass.
  bool inUi = false;
  glm::ivec2 uiSize{0};
  // Quads waiting to be drawn in one call. They share the texture uiTex and the current clip, so
  // either change must flush them first; colour, rotation and shine are stored per vertex and need
  // no flush.
  std::vector<UiVertex> uiVerts;
  float uiCos = 1.0f, uiSin = 0.0f;  // setUiRotation
  glm::vec2 uiShine{0.0f};           // setUiShine
  glm::vec2 uiPivot{0.0f};
  GLuint uiTex = 0;
  // Each entry is already cut to the one below it, so the top alone gives the scissor rectangle.
  std::vector<PixelRect> clips;
  std::unordered_map<std::uint64_t, FontTexture> fontTextures;
  // The atlases each font has drawn from, kept so that forgetFont can find their textures from the
  // font's address.
  std::unordered_map<const Font*, std::set<std::uint64_t>> fontAtlases;

  std::vector<DynVertex> dynVerts;
  std::set<std::string> warned;

  // Each distinct message is logged once in the renderer's life, since a bad draw would otherwise
  // repeat its warning every frame. It returns void, so callers can write "return
  // m.warnOnce(...)".
  void warnOnce(const std::string& msg) {
    if (warned.insert(msg).second) spdlog::warn("render: {}", msg);
  }

  // A variant that cannot be had gives the error program, so the caller always gets something to
  // draw with and the failure shows on screen as well as in the log.
  ShaderProgram& variant(ShaderVariants& set, int quality) {
    std::string err;
    ShaderProgram* p = set.get(quality, err);
    if (!err.empty()) warnOnce(err + ": drawn magenta");
    return p ? *p : error;
  }

  // Below level 4 a nearly matte surface (foliage, bushes, bark, rock: a faint, broad sheen)
  // takes its sheen from the vertex stage, sparing the pixels the specular term.
  ShaderProgram& programFor(Kind k, int quality, const Material& mat) {
    // True at levels 2 and 3 alone. A glossiness of 0.05 at level 3 takes litMatte; the same
    // material at level 4, or one of 0.1 at level 3, takes the full lit program.
    const bool matte = quality >= 2 && quality < 4 && mat.getFloat("_Glossiness", 0.0f) < kMatteGlossiness;
    switch (k) {
      case Kind::Lit:
      case Kind::Transparent: return variant(matte ? litMatte : lit, quality);
      case Kind::Cutout: return cutout;
      case Kind::Terrain: return variant(quality < 4 && mat.getTexture("_DetailTex") ? terrainBaked : terrain, quality);
      case Kind::Unlit:
      case Kind::Ui: return unlit;
      case Kind::Thermal: return thermal;
      case Kind::Water: return water;
      case Kind::ScopeLens: return scope;
      case Kind::Particles: return particle;
      default: return error;
    }
  }

  // A skinned draw's program; kinds without a skinned form draw the mesh as bound.
  ShaderProgram* skinnedFor(Kind k, int quality, const Material& mat) {
    // The same test as in programFor, so that a skinned and a rigid mesh with one material get
    // their sheen in the same way.
    const bool matte = quality >= 2 && quality < 4 && mat.getFloat("_Glossiness", 0.0f) < kMatteGlossiness;
    switch (k) {
      case Kind::Lit:
      case Kind::Transparent: return &variant(matte ? skinned.litMatte : skinned.lit, quality);
      // The level is fixed at 3 here and for the two kinds below, since their rigid counterparts
      // are single programs that do not vary with quality.
      case Kind::Cutout: return &variant(skinned.cutout, 3);
      case Kind::Unlit: return &variant(skinned.unlit, 3);
      case Kind::Thermal: return &variant(skinned.thermal, 3);
      // Null sends drawMesh back to programFor: terrain, water, lens and particle materials ignore
      // the palette.
      default: return nullptr;
    }
  }

  // Both handle 0 and the handle of a destroyed texture end at white, which leaves a colour
  // multiplied by it unchanged.
  GLuint texture(TextureHandle h) const {
    auto it = textures.find(h.id);
    return it == textures.end() ? whiteTex : it->second.id;
  }
  GLuint cubemap(CubemapHandle h) const {
    auto it = cubemaps.find(h.id);
    return it == cubemaps.end() ? blackCube : it->second.id;
  }
};

// ---------------------------------------------------------------------------

Renderer::Renderer(GpuContext& context) : context_(context), impl_(std::make_unique<Impl>()) {}

// Returns null with `error` filled when the context or a program fails. The programs come before
// the default textures and streams, so a shader fault is reported before any of those are made.
std::unique_ptr<Renderer> Renderer::create(GpuContext& context, std::string& error) {
  if (!context.makeCurrent()) {
    error = "renderer: the GL context cannot be made current";
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer(context));
  Impl& m = *r->impl_;
  namespace s = shader_src;
  // The default level's variants are built now, so a fault in their sources shows at once.
  const bool ok = m.lit.byQuality[3].build("lit", s::kLitVertex, s::kLitFragment, error, 3) &&
                  m.cutout.build("cutout", s::kLitVertex, s::kCutoutFragment, error) &&
                  m.terrain.byQuality[3].build("terrain", s::kTerrainVertex, s::kTerrainFragment, error, 3) &&
                  m.unlit.build("unlit", s::kLitVertex, s::kUnlitFragment, error) &&
                  m.thermal.build("thermal", s::kMeshVertex, s::kThermalFragment, error) &&
                  m.water.build("water", s::kMeshVertex, s::kWaterFragment, error) &&
                  m.scope.build("scopelens", s::kMeshVertex, s::kScopeLensFragment, error) &&
                  m.error.build("error", s::kMeshVertex, s::kErrorFragment, error) &&
                  m.shadow.build("shadow", s::kMeshVertex, s::kShadowFragment, error) &&
                  m.skybox.build("skybox", s::kSkyboxVertex, s::kSkyboxFragment, error) &&
                  m.tint.build("tint", s::kFullscreenVertex, s::kTintFragment, error) &&
                  m.particle.build("particles", s::kDynamicVertex, s::kParticleFragment, error) &&
                  m.ui.build("ui", s::kUiVertex, s::kUiFragment, error);
  // The && chain stops at the first program that fails, so `error` holds that one's message.
  // Returning lets the unique_ptr destroy the half-made renderer, which deletes the programs
  // already built.
  if (!ok) return nullptr;

  // Defaults that stand in for missing textures and maps.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  // GL's default minifying filter expects a mip chain, and a texture without one is incomplete and
  // reads as black. That is why even these 1x1 textures set their filters.
  glGenTextures(1, &m.whiteTex);
  glBindTexture(GL_TEXTURE_2D, m.whiteTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // A texel whose normal points straight out of the surface: with the usual decoding c * 2 - 1 it
  // gives about (0.004, 0.004, 1).
  const std::uint8_t flat[4] = {128, 128, 255, 255};
  glGenTextures(1, &m.flatNormalTex);
  glBindTexture(GL_TEXTURE_2D, m.flatNormalTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, flat);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  const std::uint8_t black[4] = {0, 0, 0, 255};
  glGenTextures(1, &m.blackCube);
  glBindTexture(GL_TEXTURE_CUBE_MAP, m.blackCube);
  for (int f = 0; f < 6; ++f)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Depth 1 is the farthest there is, so under GL's default "less or equal" comparison every
  // reference depth up to 1 passes and nothing is in shadow.
  const float one = 1.0f;
  glGenTextures(1, &m.dummyShadow);
  glBindTexture(GL_TEXTURE_2D, m.dummyShadow);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &one);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // The shadow unit holds a depth texture with comparison on from the start, because a shadow
  // sampler reading any other kind of texture gives undefined results. endShadowPass puts the real
  // map here and clearShadows brings this one back.
  glActiveTexture(GL_TEXTURE0 + kUnitShadow);
  glBindTexture(GL_TEXTURE_2D, m.dummyShadow);
  glActiveTexture(GL_TEXTURE0);

  // Holds no attributes. The sky and tint triangles are drawn without vertex data, but a core
  // context still wants a vertex array bound.
  glGenVertexArrays(1, &m.emptyVao);
  glGenVertexArrays(1, &m.dynVao);
  glGenVertexArrays(1, &m.uiVao);
  // Sized for a busy frame of the game's scenes, so they stay as made after the first frames.
  m.instanceStream = std::make_unique<StreamBuffer>(std::size_t{8} << 20);
  // One MiB holds 29,127 DynVertex of 36 bytes, or, in the UI's stream, 18,724 UiVertex of 56
  // bytes, which is about 3,120 quads. The 8 MiB for instances hold 131,072 matrices of 64 bytes.
  m.dynStream = std::make_unique<StreamBuffer>(std::size_t{1} << 20);
  m.uiStream = std::make_unique<StreamBuffer>(std::size_t{1} << 20);
  glBindVertexArray(0);

  // The sky lies at the far plane, where its depth equals the cleared value of 1. With GL's
  // default GL_LESS it would fail the test wherever it should show.
  glDepthFunc(GL_LEQUAL);
  return r;
}

// The GL deletes act on the current context, so it is made current first. The GpuContext is held
// by reference and must outlive the renderer.
Renderer::~Renderer() {
  Impl& m = *impl_;
  if (!context_.makeCurrent()) {  // the context is gone; GL objects went with it
    for (auto* s : {&m.instanceStream, &m.dynStream, &m.uiStream}) static_cast<void>(s->release());
    m.view3d.abandon();
    return;
  }
  m.instanceStream.reset();
  m.dynStream.reset();
  m.uiStream.reset();
  for (auto& [id, mesh] : m.meshes) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(6, mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
  }
  for (auto& [id, t] : m.textures) glDeleteTextures(1, &t.id);
  for (auto& [id, c] : m.cubemaps) glDeleteTextures(1, &c.id);
  // Their colour textures are not deleted here: they are entries of m.textures and went with the
  // loop above.
  for (auto& [id, rt] : m.renderTextures) {
    glDeleteFramebuffers(1, &rt.fbo);
    glDeleteRenderbuffers(1, &rt.depth);
  }
  for (auto& [id, ft] : m.fontTextures) glDeleteTextures(1, &ft.id);
  for (ShaderVariants* set : {&m.lit, &m.litMatte, &m.terrain, &m.terrainBaked})
    for (ShaderProgram& p : set->byQuality)
      if (p.id) glDeleteProgram(p.id);
  for (ShaderProgram* p : {&m.cutout, &m.unlit, &m.thermal, &m.water, &m.scope, &m.error, &m.shadow, &m.skybox, &m.tint,
                     &m.particle, &m.ui})
    if (p->id) glDeleteProgram(p->id);
  m.skinned.destroy();
  // Entries that were never made are 0, which glDeleteTextures skips. This happens to shadowTex
  // without a shadow pass, and to the defaults when create() gave up early.
  GLuint texs[] = {m.whiteTex, m.flatNormalTex, m.blackCube, m.dummyShadow, m.shadowTex};
  glDeleteTextures(5, texs);
  if (m.shadowFbo) glDeleteFramebuffers(1, &m.shadowFbo);
  GLuint vaos[] = {m.emptyVao, m.dynVao, m.uiVao};
  glDeleteVertexArrays(3, vaos);
}

// --- resources ---------------------------------------------------------------

MeshHandle Renderer::createMesh(const RenderMeshData& d, std::string_view label) {
  // Every check runs before the first GL object is made, so a refused mesh leaves nothing to free.
  // The caller gets handle 0, and later draws with it are skipped.
  const std::size_t n = d.positions.size();
  auto refuse = [&](const char* why) {
    spdlog::error("render: {}: mesh refused: {}", label, why);
    return MeshHandle{};
  };
  if (n == 0) return refuse("no vertices");
  if (!d.normals.empty() && d.normals.size() != n) return refuse("normal count differs from position count");
  if (!d.uvs.empty() && d.uvs.size() != n) return refuse("uv count differs from position count");
  if (!d.colors.empty() && d.colors.size() != n) return refuse("colour count differs from position count");
  // Joints and weights come as a pair: both empty, or both as long as the positions.
  if (d.joints.size() != d.weights.size() || (!d.joints.empty() && d.joints.size() != n))
    return refuse("joint or weight count differs from position count");
  // Joints index the palette, which setSkin cuts to kMaxSkinJoints; a higher index would read past
  // it in the shader.
  for (const glm::u16vec4& j : d.joints)
    if (glm::any(glm::greaterThanEqual(j, glm::u16vec4(kMaxSkinJoints))))
      return refuse("joint beyond the 16 a skinned draw carries");
  if (d.indices.empty() || d.indices.size() % 3 != 0) return refuse("index count is not a positive multiple of 3");
  for (std::uint32_t i : d.indices)
    if (i >= n) return refuse("index out of range");
  // The sum is taken in 64 bits. In 32 bits a first index of 4294967295 with a count of 3 would
  // wrap to 2 and pass as in range.
  for (const RenderSubMesh& s : d.submeshes)
    if (static_cast<std::uint64_t>(s.firstIndex) + s.indexCount > d.indices.size())
      return refuse("submesh range beyond the index list");

  Impl& m = *impl_;
  GpuMesh g;
  g.submeshes = d.submeshes;
  // With this a live mesh has at least one submesh, so draws can index the list without a special
  // case, and a submeshCount of 0 means the handle is stale.
  if (g.submeshes.empty()) g.submeshes.push_back({0, static_cast<std::uint32_t>(d.indices.size())});
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  // `slot` is the place in g.vbo and `attr` the shader location. They agree for the first four
  // streams but not for weights (slot 5, location 9). The pointer call captures the buffer bound
  // at that moment, so it must follow glBindBuffer.
  auto stream = [&](int slot, GLuint attr, GLint comps, const void* data, std::size_t bytes) {
    glGenBuffers(1, &g.vbo[slot]);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo[slot]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    glEnableVertexAttribArray(attr);
    glVertexAttribPointer(attr, comps, GL_FLOAT, GL_FALSE, 0, nullptr);
  };
  stream(0, 0, 3, d.positions.data(), n * sizeof(glm::vec3));
  if ((g.hasNormals = !d.normals.empty())) stream(1, 1, 3, d.normals.data(), n * sizeof(glm::vec3));
  if ((g.hasUvs = !d.uvs.empty())) stream(2, 2, 2, d.uvs.data(), n * sizeof(glm::vec2));
  if ((g.hasColors = !d.colors.empty())) stream(3, 3, 4, d.colors.data(), n * sizeof(glm::vec4));
  if ((g.skinned = !d.joints.empty())) {
    stream(5, kAttrWeights, 4, d.weights.data(), n * sizeof(glm::vec4));
    // Joints go around stream(), which declares floats. These are unsigned shorts, not normalized,
    // so joint 3 reaches the shader as 3.0.
    glGenBuffers(1, &g.vbo[4]);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo[4]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(glm::u16vec4)), d.joints.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttrJoints);
    glVertexAttribPointer(kAttrJoints, 4, GL_UNSIGNED_SHORT, GL_FALSE, 0, nullptr);
  }
  glGenBuffers(1, &g.ibo);
  // The index buffer binding is part of the vertex array, so this must happen while g.vao is
  // bound. The array is unbound afterwards so that a later index buffer binding cannot change this
  // mesh.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * 4), d.indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  const std::uint32_t id = m.nextId++;
  m.meshes.emplace(id, std::move(g));
  return MeshHandle{id};
}

int Renderer::submeshCount(MeshHandle h) const {
  auto it = impl_->meshes.find(h.id);
  return it == impl_->meshes.end() ? 0 : static_cast<int>(it->second.submeshes.size());
}

namespace {

// Levels 1.. of a mip chain, box-filtered on the CPU where the texture is made: the GL's own
// mip generation can stall a software rasterizer for a tenth of a second the first time.
// A software rasterizer samples one mip level for about half the cost of blending two.
GLint mipFilter(bool trilinear) { return trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST; }

// Halves each side, rounding down but not below 1, until both are 1: a 5x3 picture gives 2x1, then
// 1x1. GL treats a texture with a mipmap filter as incomplete if a level is missing, so the loop
// must reach 1x1. Level 0 is the caller's to upload.
void uploadMips(GLenum target, int width, int height, const std::vector<std::uint8_t>& level0) {
  std::vector<std::uint8_t> src = level0, dst;
  int w = width, h = height;
  for (int level = 1; w > 1 || h > 1; ++level) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    dst.assign(static_cast<std::size_t>(nw) * nh * 4, 0);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int c = 0; c < 4; ++c) {
          // The clamp matters once a side is down to 1: y0 and y1 are then both row 0, which is
          // counted twice, and the average stays right. With an odd width such as 5, the two new
          // texels read columns 0 to 3 and the last column is left out.
          const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
          const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
          auto at = [&](int xx, int yy) { return static_cast<int>(src[(static_cast<std::size_t>(yy) * w + xx) * 4 + c]); };
          // Adding 2 before dividing by 4 rounds to nearest. Values 10, 11, 11, 11 sum to 43 and
          // give 11, where plain division would give 10.
          dst[(static_cast<std::size_t>(y) * nw + x) * 4 + c] =
              static_cast<std::uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
        }
    glTexImage2D(target, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
    // The level just made is the source of the next one; swapping also keeps both allocations in
    // use.
    src.swap(dst);
    w = nw;
    h = nh;
  }
}

}  // namespace

TextureHandle Renderer::createTexture(const RenderImage& img, TextureOptions opt, std::string_view label) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // empty() is asked first because it turns away zero and negative sizes, which would become huge
  // numbers in the size_t product after it.
  if (img.empty() || img.pixels.size() != static_cast<std::size_t>(img.width) * img.height * 4) {
    spdlog::error("render: {}: texture refused: empty or pixel data does not match {}x{}", label, img.width,
                  img.height);
    return {};
  }
  if (img.width > maxSize || img.height > maxSize) {
    spdlog::error("render: {}: texture refused: {}x{} is above the GPU limit {}", label, img.width, img.height,
                  maxSize);
    return {};
  }
  // Rows arrive top first; GL's first row is the bottom, where uv v = 0.
  std::vector<std::uint8_t> flipped(img.pixels.size());
  const std::size_t row = static_cast<std::size_t>(img.width) * 4;
  for (int y = 0; y < img.height; ++y)
    std::copy_n(img.pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>((img.height - 1 - y) * row));
  GpuTexture t;
  t.size = {img.width, img.height};
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  const GLint wrap = opt.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // The first two filters upload level 0 alone, so their minifying filter must not be a mipmap
  // one, or the texture would be incomplete. Trilinear builds the chain first.
  switch (opt.filter) {
    case TextureFilter::Nearest:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      break;
    case TextureFilter::Linear:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      break;
    case TextureFilter::Trilinear:
      uploadMips(GL_TEXTURE_2D, img.width, img.height, flipped);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipFilter(impl_->trilinear));
      // Marks the texture for setTrilinear, which must leave textures without a mip chain alone.
      t.mipmapped = true;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      break;
  }
  t.bytes = static_cast<std::int64_t>(img.width) * img.height * 4;
  // Each level has a quarter of the texels of the one before, and 1 + 1/4 + 1/16 and so on
  // approaches 4/3. A 256x256 texture counts as 262,144 bytes, or 349,525 with its chain.
  if (opt.filter == TextureFilter::Trilinear) t.bytes = t.bytes * 4 / 3;
  const std::uint32_t id = impl_->nextId++;
  impl_->textures.emplace(id, t);
  return TextureHandle{id};
}

glm::ivec2 Renderer::textureSize(TextureHandle h) const {
  auto it = impl_->textures.find(h.id);
  return it == impl_->textures.end() ? glm::ivec2(0) : it->second.size;
}

// The six faces must be squares of one size, since GL calls a cubemap with unequal faces
// incomplete. Nothing is uploaded until they have been checked.
CubemapHandle Renderer::createCubemap(const RenderCubemapData& c, std::string_view label) {
  // Taken before the check, which covers it: an empty px face fails in the first turn of the loop.
  const int size = c.faces[0].width;
  static const char* kFaceNames[6] = {"px", "nx", "py", "ny", "pz", "nz"};
  for (int f = 0; f < 6; ++f) {
    const ImageRgba8& img = c.faces[f];
    if (img.empty() || img.width != img.height || img.width != size ||
        img.pixels.size() != static_cast<std::size_t>(size) * size * 4) {
      spdlog::error("render: {}: cubemap refused: face {} is not a square of the same size as px", label,
                    kFaceNames[f]);
      return {};
    }
  }
  GpuCubemap g;
  g.size = size;
  glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_CUBE_MAP, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL's cube faces follow a left-handed frame with the first row at the top,
  // which is exactly the world's convention and PNG's row order.
  for (int f = 0; f < 6; ++f)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 c.faces[f].pixels.data());
  for (int f = 0; f < 6; ++f)
    uploadMips(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, size, size, c.faces[f].pixels);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  // This switch belongs to the whole context, not to this cubemap. drawSkyNow takes it off for its
  // own draw and puts it back.
  glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
  // Size squared, times 4 bytes, 6 faces and 4/3 for the mips: a cubemap of size 128 counts as
  // 524,288 bytes.
  g.bytes = static_cast<std::int64_t>(size) * size * 4 * 6 * 4 / 3;
  const std::uint32_t id = impl_->nextId++;
  impl_->cubemaps.emplace(id, g);
  return CubemapHandle{id};
}

namespace {

// Gives storage to names that already exist, for creation and resizing alike, so after a resize
// the handles and the materials that hold them stay good. The old picture is lost and the new one
// undefined until something clears it. The framebuffer is left bound; both callers unbind it.
bool allocateRenderTexture(GpuRenderTexture& rt, GLuint colorTex, int w, int h) {
  glBindTexture(GL_TEXTURE_2D, colorTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, rt.depth);
  // Four bytes a pixel, which with the RGBA8 colour makes the 8 that textureBytes() counts.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rt.depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  rt.size = {w, h};
  return complete;
}

}  // namespace

RenderTextureHandle Renderer::createRenderTexture(int width, int height) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    spdlog::error("render: render texture refused: size {}x{} (limit {})", width, height, maxSize);
    return {};
  }
  Impl& m = *impl_;
  GpuRenderTexture rt;
  GpuTexture color;
  color.ownedByRenderTexture = true;
  glGenTextures(1, &color.id);
  glGenFramebuffers(1, &rt.fbo);
  glGenRenderbuffers(1, &rt.depth);
  const bool ok = allocateRenderTexture(rt, color.id, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    spdlog::error("render: render texture {}x{}: framebuffer incomplete", width, height);
    glDeleteTextures(1, &color.id);
    glDeleteFramebuffers(1, &rt.fbo);
    glDeleteRenderbuffers(1, &rt.depth);
    return {};
  }
  // The size is known only after allocateRenderTexture has set it. The entry is then copied into
  // the table, so this must come before the emplace.
  color.size = rt.size;
  const std::uint32_t texId = m.nextId++;
  m.textures.emplace(texId, color);
  rt.color = TextureHandle{texId};
  const std::uint32_t id = m.nextId++;
  m.renderTextures.emplace(id, rt);
  return RenderTextureHandle{id};
}

bool Renderer::resizeRenderTexture(RenderTextureHandle h, int width, int height) {
  auto it = impl_->renderTextures.find(h.id);
  if (it == impl_->renderTextures.end() || width <= 0 || height <= 0) return false;
  // at() finds the entry because destroy(TextureHandle) refuses an owned colour buffer and
  // destroy(RenderTextureHandle) erases both together.
  GpuTexture& color = impl_->textures.at(it->second.color.id);
  const bool ok = allocateRenderTexture(it->second, color.id, width, height);
  color.size = it->second.size;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

glm::ivec2 Renderer::renderTextureSize(RenderTextureHandle h) const {
  auto it = impl_->renderTextures.find(h.id);
  return it == impl_->renderTextures.end() ? glm::ivec2(0) : it->second.size;
}

TextureHandle Renderer::renderTextureColor(RenderTextureHandle h) const {
  auto it = impl_->renderTextures.find(h.id);
  return it == impl_->renderTextures.end() ? TextureHandle{} : it->second.color;
}

void Renderer::destroy(MeshHandle h) {
  auto it = impl_->meshes.find(h.id);
  if (it == impl_->meshes.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(6, it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  impl_->meshes.erase(it);
}

// An estimate from the sizes: the shadow map at 4 bytes a texel (2048 gives 16 MiB), textures and
// cubemaps as recorded, render textures at 8 bytes a pixel, and the scaled view. Vertex buffers,
// font atlases and the 1x1 defaults are left out.
std::int64_t Renderer::textureBytes() const {
  const Impl& m = *impl_;
  std::int64_t sum = static_cast<std::int64_t>(m.shadowRes) * m.shadowRes * 4;
  for (const auto& [id, t] : m.textures) sum += t.bytes;
  for (const auto& [id, c] : m.cubemaps) sum += c.bytes;
  for (const auto& [id, rt] : m.renderTextures) sum += static_cast<std::int64_t>(rt.size.x) * rt.size.y * 8;
  return sum + m.view3d.bytes();
}

void Renderer::destroy(TextureHandle h) {
  auto it = impl_->textures.find(h.id);
  if (it == impl_->textures.end()) return;
  // Deleting it alone would leave the framebuffer without its colour attachment, and
  // resizeRenderTexture without the entry it looks up.
  if (it->second.ownedByRenderTexture) {
    impl_->warnOnce("a render texture's colour buffer is destroyed with its render texture, not on its own");
    return;
  }
  glDeleteTextures(1, &it->second.id);
  impl_->textures.erase(it);
}

void Renderer::destroy(CubemapHandle h) {
  auto it = impl_->cubemaps.find(h.id);
  if (it == impl_->cubemaps.end()) return;
  glDeleteTextures(1, &it->second.id);
  impl_->cubemaps.erase(it);
}

// Takes the colour texture along. A material still holding the handle from renderTextureColor then
// draws with the white default, since texture() no longer finds it.
void Renderer::destroy(RenderTextureHandle h) {
  auto it = impl_->renderTextures.find(h.id);
  if (it == impl_->renderTextures.end()) return;
  glDeleteFramebuffers(1, &it->second.fbo);
  glDeleteRenderbuffers(1, &it->second.depth);
  auto tex = impl_->textures.find(it->second.color.id);
  if (tex != impl_->textures.end()) {
    glDeleteTextures(1, &tex->second.id);
    impl_->textures.erase(tex);
  }
  impl_->renderTextures.erase(it);
}

// The address serves as a key and the font itself is not read. Call it before a font goes away, or
// its textures stay, and a later font at the same address would be listed with the old one's
// atlases.
void Renderer::forgetFont(const Font& font) {
  auto it = impl_->fontAtlases.find(&font);
  if (it == impl_->fontAtlases.end()) return;
  for (std::uint64_t atlasId : it->second) {
    auto t = impl_->fontTextures.find(atlasId);
    if (t == impl_->fontTextures.end()) continue;
    glDeleteTextures(1, &t->second.id);
    impl_->fontTextures.erase(t);
  }
  impl_->fontAtlases.erase(it);
}

// For the screen this is the full size, even while the 3D view is drawn at a smaller render scale.
glm::ivec2 Renderer::targetSize(RenderTarget target) const {
  if (!target.texture) return context_.screenSize();
  return renderTextureSize(target.texture);
}

namespace {

// Binds the framebuffer of a target and returns its size (0 when the target is gone). The 3D view
// of the screen goes to the scaled framebuffer while a render scale is set; the UI and read-backs
// (`scaled` false) take the screen itself, with the view stretched over it first.
glm::ivec2 bindTarget(const GpuContext& ctx, Renderer::Impl& m, RenderTarget target, GLenum which = GL_FRAMEBUFFER,
                      bool scaled = true) {
  if (!target.texture) {
    // The size returned here is the one to build viewports from; screenSize() would not match the
    // scaled framebuffer.
    if (scaled && m.view3d.active()) return m.view3d.bindForDrawing(ctx.screenSize(), which);
    m.view3d.stretchOnto(ctx.screenFramebuffer(), ctx.screenSize());
    glBindFramebuffer(which, ctx.screenFramebuffer());
    return ctx.screenSize();
  }
  auto it = m.renderTextures.find(target.texture.id);
  // A size of 0 tells the caller to skip the pass. beginCamera and beginUi then leave their flags
  // off, so the draws that follow do not land in whatever framebuffer was bound before.
  if (it == m.renderTextures.end()) {
    m.warnOnce("drawing into a destroyed or invalid render texture: skipped");
    return {0, 0};
  }
  glBindFramebuffer(which, it->second.fbo);
  return it->second.size;
}

}  // namespace

// --- frame -----------------------------------------------------------------

void Renderer::beginFrame() {
  stats_ = {};
  // The shadow map is good for one frame: without a new shadow pass, this frame is drawn with
  // shadows off.
  impl_->shadowValid = false;
  ++impl_->serial;
}

// Takes effect at the next draw, even in the middle of a camera, because the raised serial makes
// each program reload its frame uniforms. Quality is clamped here, so the level tests elsewhere
// can count on 0 to 5.
void Renderer::setEnvironment(const Environment& env) {
  env_ = env;
  env_.quality = std::clamp(env.quality, 0, 5);
  ++impl_->serial;
}

// What was drawn at the old scale is stretched onto the screen before the new scale takes over.
void Renderer::setRenderScale(float scale) {
  Impl& m = *impl_;
  m.view3d.stretchOnto(context_.screenFramebuffer(), context_.screenSize());
  m.view3d.setScale(scale);
}

float Renderer::renderScale() const { return impl_->view3d.scale(); }

// Brings the scaled 3D view to the screen when no UI pass follows; beginUi and readPixels on the
// screen do the same through bindTarget. It also closes an open UI pass, so that waiting quads are
// drawn.
void Renderer::finishView() {
  Impl& m = *impl_;
  if (m.inUi) endUi();
  m.inCamera = false;
  m.view3d.stretchOnto(context_.screenFramebuffer(), context_.screenSize());
}

// The filter is stored in each texture object, so a change must visit the mipmapped textures made
// so far; later ones read the flag in createTexture. Cubemaps keep their blended filter.
void Renderer::setTrilinear(bool on) {
  Impl& m = *impl_;
  if (m.trilinear == on) return;
  m.trilinear = on;
  for (const auto& [id, t] : m.textures)
    if (t.mipmapped) {
      glBindTexture(GL_TEXTURE_2D, t.id);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipFilter(on));
    }
  glBindTexture(GL_TEXTURE_2D, 0);
}

namespace {

// Expects `p` to be in use. Uniforms stay in a program between draws, so a match of serials means
// they are still right: with a hundred draws of one program under one camera, the first uploads
// and the other ninety-nine return here.
void setFrameUniforms(ShaderProgram& p, Renderer::Impl& m, const Environment& env) {
  if (p.serial == m.serial) return;
  p.serial = m.serial;
  setMat4(p.viewProj, m.viewProj);
  setVec3(p.cameraPos, m.cameraPos);
  setInt(p.fogOn, env.fog ? 1 : 0);
  setFloat(p.fogDensity, env.fogDensity);
  setVec3(p.fogColor, glm::vec3(env.fogColor));
  // sunDirection is the way the light travels, and the shader wants the way towards the sun, hence
  // the minus. A zero vector cannot be normalized, so the sun then stands straight overhead.
  const float len = glm::length(env.sunDirection);
  setVec3(p.toSun, len > 0 ? -env.sunDirection / len : glm::vec3(0, 1, 0));
  setVec3(p.sunColor, env.sunColor);
  setVec3(p.ambient, env.ambient);
  setInt(p.quality, env.quality);
  setFloat(p.time, env.time);
  // Below level 4 the shadow map is ignored even when a pass has drawn one.
  setInt(p.shadowOn, (m.shadowValid && env.quality >= 4) ? 1 : 0);
  setMat4(p.shadowMatrix, m.shadowMatrix);
  setInt(p.toneMap, env.toneMapping ? 1 : 0);
  setFloat(p.toneExposure, env.exposure);
}

}  // namespace

// Opens the depth-only pass from the light. The map is made again when the resolution changes and
// otherwise reused, so a steady resolution costs no allocation. The framebuffer, viewport and
// state set here hold until endShadowPass.
void Renderer::beginShadowPass(const glm::mat4& lightViewProjection, int resolution) {
  Impl& m = *impl_;
  resolution = std::clamp(resolution, 64, 8192);
  if (!m.shadowFbo) glGenFramebuffers(1, &m.shadowFbo);
  if (m.shadowRes != resolution) {
    if (m.shadowTex) glDeleteTextures(1, &m.shadowTex);
    glGenTextures(1, &m.shadowTex);
    glBindTexture(GL_TEXTURE_2D, m.shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadowTex, 0);
    // The framebuffer has no colour attachment, so colour output and reads are turned off; older
    // GL versions would call it incomplete otherwise.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    m.shadowRes = resolution;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
  glViewport(0, 0, resolution, resolution);
  glDisable(GL_SCISSOR_TEST);
  // glClear obeys both the depth mask and the scissor. With the mask left off by an earlier pass,
  // the old map would survive.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // Both sides of a triangle cast, so open shapes such as leaves throw a shadow from either
  // direction.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more on steep slopes, so a lit surface does not
  // shadow itself through rounding. More offset would detach shadows from their casters.
  glPolygonOffset(1.5f, 4.0f);
  // Shadow casters use the mesh shader with the light's matrix as the camera.
  m.inShadow = true;
  m.shadowMatrix = lightViewProjection;
  m.shadowViewProj = lightViewProjection;
  // Set once for the rigid casters of this pass. The skinned program is a different one and gets
  // the matrix at each of its draws.
  glUseProgram(m.shadow.id);
  setMat4(m.shadow.viewProj, lightViewProjection);
  m.shadow.serial = 0;
}

namespace {

void bindMeshStreams(const GpuMesh& g) {
  glBindVertexArray(g.vao);
  if (!g.hasNormals) glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
  if (!g.hasUvs) glVertexAttrib2f(2, 0.0f, 0.0f);
  if (!g.hasColors) glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
}

void drawSubmesh(Renderer::Impl& m, const GpuMesh& g, const RenderSubMesh& s, const glm::mat4* models, std::size_t count,
                 bool instanced, RenderStats& stats) {
  // GL takes a byte offset into the index buffer, at 4 bytes an index: first index 300 starts at
  // byte 1200.
  const void* offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(s.firstIndex) * 4);
  if (!instanced) {
    // A single draw passes its matrix as constant attributes, one column a location, and so
    // uploads nothing. The shader reads locations 4 to 7 the same way in both cases.
    for (int c = 0; c < 4; ++c) glVertexAttrib4fv(kAttrModel + c, &(*models)[c][0]);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT, offset);
  } else {
    // The matrices land at a new offset of the stream, so the attribute pointers are set again
    // after each upload.
    const std::size_t at = m.instanceStream->upload(models, count * sizeof(glm::mat4), sizeof(glm::vec4));
    stats.bufferGrowths += m.instanceStream->takeGrowths();
    for (int c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(kAttrModel + c);
      glVertexAttribPointer(kAttrModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                            reinterpret_cast<const void*>(at + sizeof(glm::vec4) * c));
      // A divisor of 1 advances the matrix once per instance instead of once per vertex.
      glVertexAttribDivisor(kAttrModel + c, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT, offset,
                            static_cast<GLsizei>(count));
    // The vertex array belongs to the mesh and remembers enabled arrays. Left on, the next single
    // draw of this mesh would read old instance data instead of its constant matrix.
    for (int c = 0; c < 4; ++c) glDisableVertexAttribArray(kAttrModel + c);
  }
  stats.drawCalls += 1;
  stats.triangles += static_cast<std::int64_t>(s.indexCount / 3) * static_cast<std::int64_t>(count);
}

}  // namespace

void Renderer::drawShadowCaster(MeshHandle mesh, int submesh, const glm::mat4& model) {
  drawShadowCasterInstanced(mesh, submesh, std::span<const glm::mat4>(&model, 1));
}

void Renderer::drawShadowCasterInstanced(MeshHandle mesh, int submesh, std::span<const glm::mat4> models) {
  Impl& m = *impl_;
  if (!m.inShadow) return m.warnOnce("shadow caster drawn outside beginShadowPass/endShadowPass");
  auto it = m.meshes.find(mesh.id);
  if (it == m.meshes.end() || submesh < 0 || submesh >= static_cast<int>(it->second.submeshes.size()) ||
      models.empty())
    return;
  // One palette fits one body, so skinning applies to single casters. Several copies at once are
  // drawn as bound, with the rigid program.
  if (it->second.skinned && !m.palette.empty() && models.size() == 1) {
    ShaderProgram& p = m.variant(m.skinned.shadow, 3);
    glUseProgram(p.id);
    setMat4(p.viewProj, m.shadowViewProj);
    SkinnedPrograms::upload(p, m.palette);
  } else {
    // Bound each time because a skinned caster before this one may have switched programs; its
    // matrix is still there from beginShadowPass.
    glUseProgram(m.shadow.id);
  }
  bindMeshStreams(it->second);
  drawSubmesh(m, it->second, it->second.submeshes[submesh], models.data(), models.size(), models.size() > 1, stats_);
}

void Renderer::endShadowPass() {
  Impl& m = *impl_;
  if (!m.inShadow) return;
  m.inShadow = false;
  m.shadowValid = true;
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The map stays on its own unit for the cameras that follow, so the draws need not bind it. Unit
  // 0 is made active again because much of the file binds textures without choosing a unit.
  glActiveTexture(GL_TEXTURE0 + kUnitShadow);
  glBindTexture(GL_TEXTURE_2D, m.shadowTex);
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, context_.screenFramebuffer());
  // Programs used earlier in this frame hold "no shadows" and an old matrix; the new serial makes
  // them load both again.
  ++m.serial;
}

void Renderer::clearShadows() {
  impl_->shadowValid = false;
  glActiveTexture(GL_TEXTURE0 + kUnitShadow);
  glBindTexture(GL_TEXTURE_2D, impl_->dummyShadow);
  glActiveTexture(GL_TEXTURE0);
  ++impl_->serial;
}

namespace {

// Keeps the camera's range on record, so a draw that pins the depth can be undone by calling this
// with m.depthRange.
void setDepthRange(Renderer::Impl& m, glm::vec2 range) {
  m.depthRange = range;
  m.depthCollapsed = false;
  glDepthRange(range.x, range.y);
}

// The skybox as a full-screen triangle at the far plane; `depthTested` draws it only where the
// depth buffer is still clear (after the opaque pass), which spares the covered pixels.
// Below quality 4 the sky reads its faces without the seamless filter across their edges, which
// a software rasterizer pays for on every pixel; the generated faces meet within a texel anyway.
void drawSkyNow(Renderer::Impl& m, const Material& sky, bool depthTested, bool seamless, RenderStats& stats) {
  CubemapHandle cube = sky.getCubemap("_Tex");
  if (!cube) cube = sky.getCubemap("_Cube");
  // A marker drawn with _ZTest 0 may have pinned the range. Without this the sky would get the
  // near depth and cover the scene.
  if (m.depthCollapsed) setDepthRange(m, m.depthRange);
  if (depthTested) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(m.skybox.id);
  // Turns a screen position back into a direction in the world. skyRot carries no translation, so
  // moving the camera does not shift the sky.
  setMat4(m.skybox.invViewProjRot, glm::inverse(m.skyProj * m.skyRot));
  setVec4(m.skybox.tint, sky.getColor("_Tint", glm::vec4(1.0f)));
  setFloat(m.skybox.exposure, sky.getFloat("_Exposure", 1.0f));
  glActiveTexture(GL_TEXTURE0 + kUnitCube);
  glBindTexture(GL_TEXTURE_CUBE_MAP, m.cubemap(cube));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(m.emptyVao);
  if (!seamless) glDisable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  if (!seamless) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
  ++stats.drawCalls;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

}  // namespace

namespace {

// The matrices, winding and depth range of a camera; frame uniforms are set again.
void useView(Renderer::Impl& m, const CameraSetup& cam) {
  m.view = cam.view;
  m.viewProj = cam.projection * cam.view;
  // The last column of the inverse view matrix is the camera's position in the world.
  m.cameraPos = glm::vec3(glm::inverse(cam.view)[3]);
  ++m.serial;
  setDepthRange(m, glm::clamp(cam.depthRange, 0.0f, 1.0f));
  // Front faces wind clockwise in this world. A mirrored view, as for a reflection, turns the
  // winding round, so the test is flipped with it.
  glFrontFace(cam.invertCulling ? GL_CCW : GL_CW);
}

}  // namespace

// Swaps in another view without a new target, viewport or clear, so two cameras can share one
// pass. A sky still waiting keeps the matrices of beginCamera.
void Renderer::continueCamera(const CameraSetup& cam) {
  Impl& m = *impl_;
  if (!m.inCamera) return m.warnOnce("continueCamera outside beginCamera/endCamera");
  useView(m, cam);
}

void Renderer::beginCamera(const CameraSetup& cam) {
  Impl& m = *impl_;
  if (m.inUi) endUi();
  const glm::ivec2 size = bindTarget(context_, m, cam.target);
  // When the target is gone the camera does not open, and the draws up to endCamera warn once and
  // return.
  m.inCamera = size.x > 0 && size.y > 0;
  if (!m.inCamera) return;
  // The viewport is given in fractions of the target: on a width of 1280, x = 0.5 and width 0.5
  // give pixels 640 to 1280. The size is kept at 1 or more, so a tiny viewport does not round to
  // nothing.
  const int x = static_cast<int>(std::lround(cam.viewport.x * size.x));
  const int y = static_cast<int>(std::lround(cam.viewport.y * size.y));
  const int w = std::max(1, static_cast<int>(std::lround(cam.viewport.z * size.x)));
  const int h = std::max(1, static_cast<int>(std::lround(cam.viewport.w * size.y)));
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor, so this limits the clear to the camera's
  // own rectangle and leaves a split screen's other half alone. The two write masks below must be
  // on for the same reason.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  useView(m, cam);

  const Material* sky = cam.clear == ClearMode::Skybox ? cam.skybox : nullptr;
  switch (cam.clear) {
    // A skybox camera clears to its background colour too: it shows if there is no sky material,
    // and the depth buffer must be clear for a sky drawn later.
    case ClearMode::Skybox:
    case ClearMode::SolidColor:
      glClearColor(cam.background.r, cam.background.g, cam.background.b, cam.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearMode::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case ClearMode::Nothing: break;
  }
  if (cam.clear == ClearMode::Skybox && !sky) m.warnOnce("skybox clear without a skybox material: solid colour used");
  m.skyRot = glm::mat4(glm::mat3(cam.view));
  m.skyProj = cam.projection;
  m.pendingSky = nullptr;
  if (sky && cam.skyAfterOpaque) m.pendingSky = sky;  // only where nothing opaque covers it
  else if (sky) drawSkyNow(m, *sky, false, env_.quality >= 4, stats_);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

namespace {

// Blend, depth and culling for a material. "_Cull": 0 off, 1 front, 2 back (default);
// "_ZTest": 0 draws whatever lies in front (markers seen through a body), 1 (default) tests depth.
void applyRenderState(Renderer::Impl& m, Kind k, const Material& mat) {
  // Blended surfaces test depth but do not write it, or one pane would hide another drawn behind
  // it afterwards. Water and thermal are not among them and draw as opaque.
  const bool blended = k == Kind::Transparent || k == Kind::ScopeLens || k == Kind::Particles;
  if (blended) {
    glEnable(GL_BLEND);
    // Additive particles add their colour to the picture and leave the target's alpha as it was.
    if (k == Kind::Particles && mat.getFloat("_Additive", 0.0f) > 0.5f)
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  if (mat.getFloat("_ZTest", 1.0f) >= 0.5f) {
    if (m.depthCollapsed) setDepthRange(m, m.depthRange);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
  } else if (m.depthRange.x <= 0.0f) {
    glDisable(GL_DEPTH_TEST);  // which also leaves the depth buffer as it is
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
  } else {
    // Whatever lies in front, but not over what an earlier view drew into the nearer depths
    // (a first-person overlay drawn before the world): every fragment sits at the range's near end.
    glEnable(GL_DEPTH_TEST);
    // With a range of 0.1 to 1, each fragment gets depth 0.1. It passes against the world, whose
    // depths are 0.1 or more, but fails where an earlier view wrote something nearer.
    glDepthRange(m.depthRange.x, m.depthRange.x);
    m.depthCollapsed = true;
    glDepthMask(GL_FALSE);
  }
  // Particles default to no culling, since a flat quad may be seen from either side. Values other
  // than 0 and 1 cull back faces.
  const int cull = static_cast<int>(mat.getFloat("_Cull", k == Kind::Particles ? 0.0f : 2.0f));
  if (cull == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
  }
}

// A value the material lacks is set to its default rather than skipped, because the uniform would
// otherwise keep what the previous material left in this program. The program must already be in
// use.
void applyMaterial(Renderer::Impl& m, ShaderProgram& p, Kind k, const Material& mat) {
  setVec4(p.color, mat.getColor("_Color", glm::vec4(1.0f)));
  setFloat(p.glossiness, mat.getFloat("_Glossiness", 0.0f));
  setVec4(p.emission, mat.getColor("_EmissionColor", glm::vec4(0.0f)));
  setFloat(p.brightness, mat.getFloat("_Brightness", 1.25f));
  setFloat(p.distortion, mat.getFloat("_Distortion", 0.005f));
  setFloat(p.waveSpeed, mat.getFloat("_WaveSpeed", 1.0f));
  setFloat(p.waveScale, mat.getFloat("_WaveScale", 0.5f));
  setVec4(p.reflectColor, mat.getColor("_ReflectColor", glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)));
  setInt(p.additive, (k == Kind::Particles && mat.getFloat("_Additive", 0.0f) > 0.5f) ? 1 : 0);
  glActiveTexture(GL_TEXTURE0 + kUnitMain);
  glBindTexture(GL_TEXTURE_2D, m.texture(mat.getTexture("_MainTex")));
  // The reflection and deep-water uniforms apply to this kind alone. The texture usually comes
  // from a render texture's colour buffer, and a missing one warns once.
  if (k == Kind::Water) {
    const TextureHandle refl = mat.getTexture("_ReflectionTex");
    if (!refl) m.warnOnce("water material without _ReflectionTex: reflection is white");
    setVec4(p.deepColor, mat.getColor("_DeepColor", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)));
    setFloat(p.reflectivity, mat.getFloat("_Reflectivity", 1.0f));
    glActiveTexture(GL_TEXTURE0 + kUnitReflection);
    glBindTexture(GL_TEXTURE_2D, m.texture(refl));
  }
  if (k == Kind::ScopeLens) {
    glActiveTexture(GL_TEXTURE0 + kUnitCube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, m.cubemap(mat.getCubemap("_Cube")));
  }
  if (k == Kind::Terrain) {
    setFloat(p.terrainSize, std::max(1.0f, mat.getFloat("_TerrainSize", 1000.0f)));
    setFloat(p.detailScale, mat.getFloat("_DetailScale", 1.0f / 6.0f));
    setVec4(p.dryColor, mat.getColor("_DryColor", glm::vec4(1.0f)));
    setFloat(p.packedBump, mat.getFloat("_PackedBump", 0.0f) > 0.5f ? 1.0f : 0.0f);
    setVec4(p.grassColor, mat.getColor("_GrassColor", glm::vec4(1.0f)));
    setVec4(p.dirtColor, mat.getColor("_DirtColor", glm::vec4(1.0f)));
    setVec4(p.rockColor, mat.getColor("_RockColor", glm::vec4(1.0f)));
    const std::pair<GLint, const char*> layers[] = {{kUnitDirt, "_DirtTex"},
                                                    {kUnitRock, "_RockTex"},
                                                    {kUnitBump, "_BumpMap"},
                                                    {kUnitMask, "_MaskTex"},
                                                    {kUnitDetail, "_DetailTex"}};
    for (const auto& [unit, name] : layers) {
      glActiveTexture(GL_TEXTURE0 + unit);
      const TextureHandle t = mat.getTexture(name);
      // No normal map means a flat one; no mask means moist grass without paths.
      glBindTexture(GL_TEXTURE_2D, t ? m.texture(t) : unit == kUnitBump ? m.flatNormalTex : m.texture(t));
    }
  }
  // createTexture and setTrilinear bind without naming a unit. With another unit left active, they
  // would replace the map bound there.
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace

// The order of steps counts: uniforms go to the program in use, so glUseProgram comes first, and
// drawSubmesh relies on the vertex array that bindMeshStreams has bound. Bad handles and submeshes
// warn once and draw nothing; an unknown shader name still draws, in magenta.
void Renderer::drawMesh(MeshHandle mesh, int submesh, const Material& material, const glm::mat4& model) {
  Impl& m = *impl_;
  if (!m.inCamera) return m.warnOnce("drawMesh outside beginCamera/endCamera");
  auto it = m.meshes.find(mesh.id);
  if (it == m.meshes.end()) return m.warnOnce("draw of a destroyed or invalid mesh: skipped");
  if (submesh < 0 || submesh >= static_cast<int>(it->second.submeshes.size()))
    return m.warnOnce("draw of a submesh the mesh does not have: skipped");
  const Kind k = kindOf(material.shader());
  if (k == Kind::Unknown) m.warnOnce("unknown shader \"" + material.shader() + "\": drawn magenta");
  if (k == Kind::Skybox) return m.warnOnce("skybox materials draw through ClearMode::Skybox, not on meshes");
  // Needs a mesh with joints, a palette and a kind that has a skinned form. If one is missing, the
  // mesh is drawn rigid in its bound pose.
  ShaderProgram* skin = it->second.skinned && !m.palette.empty() ? m.skinnedFor(k, env_.quality, material) : nullptr;
  ShaderProgram& p = skin ? *skin : m.programFor(k, env_.quality, material);
  glUseProgram(p.id);
  setFrameUniforms(p, m, env_);
  if (skin) SkinnedPrograms::upload(p, m.palette);
  applyMaterial(m, p, k, material);
  applyRenderState(m, k, material);
  bindMeshStreams(it->second);
  drawSubmesh(m, it->second, it->second.submeshes[submesh], &model, 1, false, stats_);
}

// Copies the matrices, so the caller's array may go at once, and drops those past the sixteenth.
// An empty palette ends skinning; without that call, the next skinned mesh would take this body's
// pose.
void Renderer::setSkin(std::span<const glm::mat4> palette) {
  impl_->palette.assign(palette.begin(), palette.begin() + std::min<std::size_t>(palette.size(), kMaxSkinJoints));
}

// One draw call for many copies with the same material. The palette is not used, so a skinned mesh
// appears in its bound pose.
void Renderer::drawMeshInstanced(MeshHandle mesh, int submesh, const Material& material,
                                 std::span<const glm::mat4> models) {
  Impl& m = *impl_;
  if (models.empty()) return;
  if (!m.inCamera) return m.warnOnce("drawMeshInstanced outside beginCamera/endCamera");
  auto it = m.meshes.find(mesh.id);
  if (it == m.meshes.end()) return m.warnOnce("draw of a destroyed or invalid mesh: skipped");
  if (submesh < 0 || submesh >= static_cast<int>(it->second.submeshes.size()))
    return m.warnOnce("draw of a submesh the mesh does not have: skipped");
  const Kind k = kindOf(material.shader());
  if (k == Kind::Skybox) return m.warnOnce("skybox materials draw through ClearMode::Skybox, not on meshes");
  ShaderProgram& p = m.programFor(k, env_.quality, material);
  glUseProgram(p.id);
  setFrameUniforms(p, m, env_);
  applyMaterial(m, p, k, material);
  applyRenderState(m, k, material);
  bindMeshStreams(it->second);
  drawSubmesh(m, it->second, it->second.submeshes[submesh], models.data(), models.size(), true, stats_);
}

namespace {

// Draws m.dynVerts with the particle program whatever shader the material names, so a line with a
// "lit" material is unlit. Only a "particles" material can be additive.
void drawDynamic(Renderer::Impl& m, const Environment& env, const Material& mat, GLenum mode, RenderStats& stats) {
  if (m.dynVerts.empty()) return;
  ShaderProgram& p = m.particle;
  glUseProgram(p.id);
  setFrameUniforms(p, m, env);
  const bool additive = kindOf(mat.shader()) == Kind::Particles && mat.getFloat("_Additive", 0.0f) > 0.5f;
  setVec4(p.color, mat.getColor("_Color", glm::vec4(1.0f)));
  setInt(p.additive, additive ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m.texture(mat.getTexture("_MainTex")));
  glEnable(GL_BLEND);
  if (additive)
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (m.depthCollapsed) setDepthRange(m, m.depthRange);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(m.dynVao);
  const std::size_t at = m.dynStream->upload(m.dynVerts.data(), m.dynVerts.size() * sizeof(DynVertex), sizeof(float));
  stats.bufferGrowths += m.dynStream->takeGrowths();
  pointAttribute(0, 3, sizeof(DynVertex), at + offsetof(DynVertex, position));
  pointAttribute(2, 2, sizeof(DynVertex), at + offsetof(DynVertex, uv));
  pointAttribute(3, 4, sizeof(DynVertex), at + offsetof(DynVertex, color));
  glDrawArrays(mode, 0, static_cast<GLsizei>(m.dynVerts.size()));
  stats.drawCalls += 1;
  // A strip of n vertices makes n - 2 triangles: a line of 3 points has 6 vertices and 4
  // triangles.
  stats.triangles += mode == GL_TRIANGLES ? m.dynVerts.size() / 3 : m.dynVerts.size() - 2;
}

}  // namespace

// Builds a ribbon of two vertices a point, widened across both the line's direction and the way to
// the camera, so it shows its full width from any side. Fewer than two points draw nothing.
void Renderer::drawLine(std::span<const LinePoint> pts, const Material& material) {
  Impl& m = *impl_;
  if (!m.inCamera) return m.warnOnce("drawLine outside beginCamera/endCamera");
  if (pts.size() < 2) return;
  float total = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) total += glm::distance(pts[i].position, pts[i - 1].position);
  // The first row of the view matrix is the camera's right axis in the world. GLM indexes by
  // column first, hence the changing first index.
  const glm::vec3 camRight(m.view[0][0], m.view[1][0], m.view[2][0]);
  m.dynVerts.clear();
  float along = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (i > 0) along += glm::distance(pts[i].position, pts[i - 1].position);
    // The direction at a point runs from the neighbour before to the one after, which smooths the
    // bends. At the ends the point stands in for the missing neighbour.
    const glm::vec3 prev = pts[i > 0 ? i - 1 : i].position;
    const glm::vec3 next = pts[i + 1 < pts.size() ? i + 1 : i].position;
    const glm::vec3 tangent = next - prev;
    const glm::vec3 toCam = m.cameraPos - pts[i].position;
    glm::vec3 side = glm::cross(tangent, toCam);
    const float len = glm::length(side);
    // The cross product vanishes when the line points straight at the camera or the neighbours
    // coincide. The camera's right axis then gives a width without a division by zero.
    side = len > 1e-6f ? side / len : camRight;
    const glm::vec3 half = side * (pts[i].width * 0.5f);
    // The texture runs along the line by length, not by point count: points at distances 0, 1 and
    // 4 get u = 0, 0.25 and 1. A line of zero length uses 0.
    const float u = total > 0 ? along / total : 0.0f;
    m.dynVerts.push_back({pts[i].position - half, {u, 0.0f}, pts[i].color});
    m.dynVerts.push_back({pts[i].position + half, {u, 1.0f}, pts[i].color});
  }
  drawDynamic(m, env_, material, GL_TRIANGLE_STRIP, stats_);
}

void Renderer::drawParticles(std::span<const Particle> particles, const Material& material) {
  Impl& m = *impl_;
  if (!m.inCamera) return m.warnOnce("drawParticles outside beginCamera/endCamera");
  if (particles.empty()) return;
  const glm::vec3 right(m.view[0][0], m.view[1][0], m.view[2][0]);
  const glm::vec3 up(m.view[0][1], m.view[1][1], m.view[2][1]);
  m.dynVerts.clear();
  m.dynVerts.reserve(particles.size() * 6);
  for (const Particle& p : particles) {
    const float c = std::cos(p.rotation), s = std::sin(p.rotation);
    // Turns the camera's axes by the particle's angle, scaled to half its size. At a quarter turn
    // r becomes the up axis and u the negative right one, so the picture turns counter-clockwise
    // as seen.
    const glm::vec3 r = (right * c + up * s) * (p.size * 0.5f);
    const glm::vec3 u = (up * c - right * s) * (p.size * 0.5f);
    const DynVertex bl{p.position - r - u, {0, 0}, p.color}, br{p.position + r - u, {1, 0}, p.color};
    const DynVertex tl{p.position - r + u, {0, 1}, p.color}, tr{p.position + r + u, {1, 1}, p.color};
    m.dynVerts.insert(m.dynVerts.end(), {bl, br, tr, bl, tr, tl});
  }
  drawDynamic(m, env_, material, GL_TRIANGLES, stats_);
}

// Belongs after the opaque draws and before the transparent ones. Those write no depth, so a sky
// drawn later would paint over them wherever nothing opaque lies behind.
void Renderer::drawSky() {
  Impl& m = *impl_;
  if (!m.inCamera || !m.pendingSky) return;
  const Material* sky = m.pendingSky;
  // Cleared so that endCamera, which calls this again, does not draw the sky twice.
  m.pendingSky = nullptr;
  drawSkyNow(m, *sky, true, env_.quality >= 4, stats_);
}

// Also draws a sky that is still waiting, then puts back the neutral state: full depth range,
// depth writes on, blending off, clockwise fronts. A mirrored camera would otherwise pass its
// winding on.
void Renderer::endCamera() {
  drawSky();
  impl_->inCamera = false;
  setDepthRange(*impl_, {0.0f, 1.0f});
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CW);
}

void Renderer::applyColorTint(RenderTarget target, glm::vec3 multiply, glm::vec3 add) {
  Impl& m = *impl_;
  if (m.inUi) endUi();
  m.inCamera = false;
  // On the screen this takes the scaled 3D view while one is active, so the tint must come before
  // the UI, whose start stretches that view over the screen.
  const glm::ivec2 size = bindTarget(context_, m, target);
  if (size.x <= 0) return;
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // result = add * 1 + destination * multiply; alpha stays.
  glBlendColor(multiply.r, multiply.g, multiply.b, 1.0f);
  // The blend unit does the sum, so the picture need not be copied first. A pixel of 0.5 with
  // multiply 0.8 and add 0.1 becomes 0.1 + 0.5 * 0.8 = 0.5.
  glBlendFuncSeparate(GL_ONE, GL_CONSTANT_COLOR, GL_ZERO, GL_ONE);
  glUseProgram(m.tint.id);
  setVec3(m.tint.add, add);
  glBindVertexArray(m.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

// --- UI ----------------------------------------------------------------------

namespace {

// Draws the waiting quads in one call, in the order they were added, so later ones lie on top. It
// must run before the texture or the scissor changes, since both apply to the whole call.
void flushUi(Renderer::Impl& m, RenderStats& stats) {
  if (m.uiVerts.empty()) return;
  glUseProgram(m.ui.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m.uiTex ? m.uiTex : m.whiteTex);
  glBindVertexArray(m.uiVao);
  const std::size_t at = m.uiStream->upload(m.uiVerts.data(), m.uiVerts.size() * sizeof(UiVertex), sizeof(float));
  stats.bufferGrowths += m.uiStream->takeGrowths();
  pointAttribute(0, 2, sizeof(UiVertex), at + offsetof(UiVertex, position));
  pointAttribute(1, 4, sizeof(UiVertex), at + offsetof(UiVertex, extra));
  pointAttribute(2, 2, sizeof(UiVertex), at + offsetof(UiVertex, uv));
  pointAttribute(3, 4, sizeof(UiVertex), at + offsetof(UiVertex, color));
  pointAttribute(4, 2, sizeof(UiVertex), at + offsetof(UiVertex, shine));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m.uiVerts.size()));
  stats.drawCalls += 1;
  stats.triangles += m.uiVerts.size() / 3;
  m.uiVerts.clear();
}

// Neighbouring quads with one texture share a draw; alternating between two textures costs a draw
// at each switch.
void useUiTexture(Renderer::Impl& m, GLuint tex, RenderStats& stats) {
  if (m.uiTex != tex) {
    flushUi(m, stats);
    m.uiTex = tex;
  }
}

// uvBL / uvTR: texture coordinates at the rect's bottom-left and top-right corners.
void addUiQuad(Renderer::Impl& m, const PixelRect& r, glm::vec2 uvBL, glm::vec2 uvTR, glm::vec4 color, float mode,
               float amount) {
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  const auto at = [&m](float x, float y) {
    // The exact comparison works because setUiRotation stores exactly 1 and 0 for no rotation.
    // Unrotated quads then keep their pixel positions free of rounding.
    if (m.uiSin == 0.0f && m.uiCos == 1.0f) return glm::vec2(x, y);
    const glm::vec2 d = glm::vec2(x, y) - m.uiPivot;
    // A counter-clockwise turn with y upwards: at 90 degrees a corner 10 pixels right of the pivot
    // moves to 10 pixels above it.
    return m.uiPivot + glm::vec2(d.x * m.uiCos - d.y * m.uiSin, d.x * m.uiSin + d.y * m.uiCos);
  };
  const glm::vec2 sh = m.uiShine;
  const UiVertex bl{at(x0, y0), {0, 0, mode, amount}, uvBL, color, sh};
  const UiVertex br{at(x1, y0), {1, 0, mode, amount}, {uvTR.x, uvBL.y}, color, sh};
  const UiVertex tl{at(x0, y1), {0, 1, mode, amount}, {uvBL.x, uvTR.y}, color, sh};
  const UiVertex tr{at(x1, y1), {1, 1, mode, amount}, uvTR, color, sh};
  m.uiVerts.insert(m.uiVerts.end(), {bl, br, tr, bl, tr, tl});
}

void applyUiScissor(const Renderer::Impl& m) {
  if (m.clips.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const PixelRect& c = m.clips.back();
  glEnable(GL_SCISSOR_TEST);
  // The scissor takes whole pixels, so the corner is rounded down and the size up. A negative size
  // would be a GL error, hence the max with 0.
  glScissor(static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
            std::max(0, static_cast<int>(std::ceil(c.width))), std::max(0, static_cast<int>(std::ceil(c.height))));
}

}  // namespace

void Renderer::beginUi(RenderTarget target) {
  Impl& m = *impl_;
  if (m.inUi) endUi();
  m.inCamera = false;
  // The last argument asks for the screen itself: the 3D view is stretched over it first, and the
  // UI is then drawn on top at full resolution.
  const glm::ivec2 size = bindTarget(context_, m, target, GL_FRAMEBUFFER, false);
  m.inUi = size.x > 0 && size.y > 0;
  if (!m.inUi) return;
  m.uiSize = size;
  // Texture, rotation, shine and clips start afresh, so a pass does not inherit what the previous
  // one left set.
  m.uiTex = 0;
  m.uiCos = 1.0f;
  m.uiSin = 0.0f;
  m.uiShine = glm::vec2(0.0f);
  m.clips.clear();
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(m.ui.id);
  // Maps pixels with the origin at the bottom left to GL's -1 to 1. On a width of 1280, x = 320
  // gives 320 * 2 / 1280 - 1 = -0.5.
  const glm::mat4 proj = glm::mat4(2.0f / size.x, 0, 0, 0, 0, 2.0f / size.y, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1);
  setMat4(m.ui.proj, proj);
}

void Renderer::drawUiRect(const PixelRect& rect, glm::vec4 color) {
  Impl& m = *impl_;
  if (!m.inUi) return m.warnOnce("UI drawn outside beginUi/endUi");
  // A plain rectangle is an image of the white texel, so it needs no shader of its own and shares
  // a batch with images that have no texture.
  useUiTexture(m, m.whiteTex, stats_);
  addUiQuad(m, rect, {0, 0}, {1, 1}, color, 0, 1);
}

// `uv` holds left, bottom, right and top of the part of the texture to show. A fill of 0 adds no
// quad, except in mode None, which ignores the fill.
void Renderer::drawUiImage(const PixelRect& rect, TextureHandle texture, glm::vec4 color, FillMode mode, float fill,
                           glm::vec4 uv) {
  Impl& m = *impl_;
  if (!m.inUi) return m.warnOnce("UI drawn outside beginUi/endUi");
  fill = std::clamp(fill, 0.0f, 1.0f);
  useUiTexture(m, m.texture(texture), stats_);
  PixelRect r = rect;
  switch (mode) {
    case FillMode::None: addUiQuad(m, r, {uv.x, uv.y}, {uv.z, uv.w}, color, 0, 1); break;
    case FillMode::Horizontal:
      if (fill <= 0) return;
      // The rectangle and its texture part shrink together, so the picture is cut off rather than
      // squeezed: 200 pixels at a fill of 0.25 show the left quarter, 50 pixels wide. Vertical
      // does the same from the bottom.
      r.width *= fill;
      addUiQuad(m, r, {uv.x, uv.y}, {uv.x + (uv.z - uv.x) * fill, uv.w}, color, 0, 1);
      break;
    case FillMode::Vertical:
      if (fill <= 0) return;
      r.height *= fill;
      addUiQuad(m, r, {uv.x, uv.y}, {uv.z, uv.y + (uv.w - uv.y) * fill}, color, 0, 1);
      break;
    case FillMode::Radial360:
      if (fill <= 0) return;
      // The quad stays whole; the shader gets mode 3 and the amount and cuts the sector itself.
      addUiQuad(m, r, {uv.x, uv.y}, {uv.z, uv.w}, color, 3, fill);
      break;
  }
}

void Renderer::drawUiText(Font& font, std::string_view utf8, const PixelRect& rect, float size, glm::vec4 color,
                          TextAlign align, bool wrap) {
  Impl& m = *impl_;
  if (!m.inUi) return m.warnOnce("UI drawn outside beginUi/endUi");
  if (utf8.empty() || size <= 0) return;
  const Font::Layout layout = font.layout(utf8, size, rect, align, wrap);
  const Font::Atlas& atlas = *layout.atlas;
  // Makes an empty entry, with id 0, the first time an atlas is seen, and the test below takes
  // that as "not uploaded yet".
  FontTexture& ft = m.fontTextures[atlas.id];
  m.fontAtlases[&font].insert(atlas.id);
  if (!ft.id || ft.version != atlas.version || ft.height != atlas.height) {
    // Quads already batched from this atlas were laid out against the GPU copy: draw them first.
    if (ft.id && m.uiTex == ft.id) flushUi(m, stats_);
    if (!ft.id) glGenTextures(1, &ft.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, ft.id);
    // Coverage is one byte a pixel, so rows need not be a multiple of 4 long. Under GL's default
    // alignment of 4 such an atlas would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.coverage.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage becomes alpha of a white texel, so text shares the UI shader.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    ft.version = atlas.version;
    ft.height = atlas.height;
  }
  useUiTexture(m, ft.id, stats_);
  // Atlas rows are uploaded top first without a flip, so v grows downwards there. The quad's
  // bottom corners therefore take uvMax.y and the top ones uvMin.y.
  for (const Font::PlacedGlyph& g : layout.glyphs)
    addUiQuad(m, g.quad, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, color, 0, 1);
}

// Applies to the quads added from now on, until changed or until the next beginUi. A width of 0 or
// less turns it off, whatever the position.
void Renderer::setUiShine(float position, float width) {
  impl_->uiShine = width > 0.0f ? glm::vec2(position, width) : glm::vec2(0.0f);
}

// Turns the quads added after it about `centre`, in target pixels. Clip rectangles are not turned,
// as the scissor follows the pixel grid. Zero is special-cased to give addUiQuad its exact 1 and
// 0.
void Renderer::setUiRotation(float degrees, glm::vec2 centre) {
  Impl& m = *impl_;
  const float a = glm::radians(degrees);
  m.uiCos = degrees == 0.0f ? 1.0f : std::cos(a);
  m.uiSin = degrees == 0.0f ? 0.0f : std::sin(a);
  m.uiPivot = centre;
}

void Renderer::pushUiClip(const PixelRect& rect) {
  Impl& m = *impl_;
  if (!m.inUi) return;
  // The waiting quads were added under the old clip and must be drawn before the scissor moves.
  flushUi(m, stats_);
  PixelRect r = rect;
  // A nested clip can only narrow the outer one: (0, 0, 100, 100) with (50, 50, 100, 100) inside
  // leaves (50, 50, 50, 50). Rectangles that do not meet give size 0, and nothing shows until the
  // pop.
  if (!m.clips.empty()) {
    const PixelRect& c = m.clips.back();
    const float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
    const float x1 = std::min(r.x + r.width, c.x + c.width), y1 = std::min(r.y + r.height, c.y + c.height);
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  m.clips.push_back(r);
  applyUiScissor(m);
}

// A pop without a matching push is ignored. The flush comes first for the same reason as in
// pushUiClip.
void Renderer::popUiClip() {
  Impl& m = *impl_;
  if (!m.inUi || m.clips.empty()) return;
  flushUi(m, stats_);
  m.clips.pop_back();
  applyUiScissor(m);
}

// Quads still waiting are drawn here, so a pass without its endUi may lose them. beginCamera,
// applyColorTint, finishView and beginUi call this for a pass left open.
void Renderer::endUi() {
  Impl& m = *impl_;
  if (!m.inUi) return;
  flushUi(m, stats_);
  m.inUi = false;
  m.clips.clear();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

ImageRgba8 Renderer::readPixels(RenderTarget target) {
  Impl& m = *impl_;
  // Quads not yet drawn would be missing from the picture.
  if (m.inUi) flushUi(m, stats_);
  ImageRgba8 img;
  const glm::ivec2 size = bindTarget(context_, m, target, GL_READ_FRAMEBUFFER, false);
  if (size.x <= 0 || size.y <= 0) return img;
  // A framebuffer object is read from its colour attachment, while a window has none and is read
  // from its back buffer, before the swap. Asking one for the other's buffer is a GL error.
  if (target.texture || context_.offscreen()) glReadBuffer(GL_COLOR_ATTACHMENT0);
  else glReadBuffer(GL_BACK);
  img.width = size.x;
  img.height = size.y;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  img.pixels.resize(raw.size());
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  // GL returns the bottom row first and ImageRgba8 starts at the top: with a height of 3, row 0
  // goes to row 2.
  for (int y = 0; y < size.y; ++y)
    std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                img.pixels.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * row));
  return img;
}

}  // namespace platform
