#pragma once
// Plain CPU-side data the renderer uploads, and the typed handles it gives back.
// No GL here: engine components and the asset cache use these without a GPU.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

namespace platform {

// A typed id for a GPU resource. 0 is "none"; a destroyed resource's handle
// reads as invalid to the renderer (ids are never reused).
template <typename Tag>
struct GpuHandle {
  std::uint32_t id = 0;
  bool valid() const { return id != 0; }
  explicit operator bool() const { return valid(); }
  friend bool operator==(GpuHandle a, GpuHandle b) { return a.id == b.id; }
};

using MeshHandle = GpuHandle<struct MeshTag>;
using TextureHandle = GpuHandle<struct TextureTag>;
using CubemapHandle = GpuHandle<struct CubemapTag>;
using RenderTextureHandle = GpuHandle<struct RenderTextureTag>;

// A range of the index list drawn with one material.
struct RenderSubMesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

// Triangle list. Optional streams (normals, uvs, colours) are either empty or
// as long as positions. Front faces wind clockwise as seen from outside
// (left-handed world). Uv (0,0) is the bottom-left of a texture.
// No submeshes means one submesh covering every index.
// A skinned mesh also has four joints (below kMaxSkinJoints) and their weights a vertex.
inline constexpr int kMaxSkinJoints = 16;
struct RenderMeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<glm::u16vec4> joints;
  std::vector<glm::vec4> weights;
  std::vector<std::uint32_t> indices;
  std::vector<RenderSubMesh> submeshes;
};

// 8-bit RGBA pixels, rows from the top of the picture down (as PNG stores them).
struct ImageRgba8 {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4

  bool empty() const { return width <= 0 || height <= 0; }
  glm::u8vec4 at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
};

using RenderImage = ImageRgba8;

enum class TextureFilter { Nearest, Linear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

struct TextureOptions {
  TextureFilter filter = TextureFilter::Trilinear;
  TextureWrap wrap = TextureWrap::Repeat;
};

// Six square faces of the same size, in the order +X, -X, +Y, -Y, +Z, -Z
// (the files px, nx, py, ny, pz, nz of a cubemap folder).
struct RenderCubemapData {
  std::array<ImageRgba8, 6> faces;
};

// Where a camera or a UI pass draws: the screen (the window, or the offscreen
// context's own framebuffer) when `texture` is empty, else that render texture.
struct RenderTarget {
  RenderTextureHandle texture;
  static RenderTarget screen() { return {}; }
  static RenderTarget of(RenderTextureHandle t) { return {t}; }
};

enum class ClearMode { Skybox, SolidColor, DepthOnly, Nothing };

// A rectangle in pixels; (x, y) is the bottom-left corner, y grows upwards.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

enum class FillMode { None, Horizontal, Vertical, Radial360 };

// One point of a line strip or trail; the ribbon faces the camera.
struct LinePoint {
  glm::vec3 position{0.0f};
  float width = 0.1f;
  glm::vec4 color{1.0f};
};

// One camera-facing particle quad.
struct Particle {
  glm::vec3 position{0.0f};
  float size = 1.0f;
  glm::vec4 color{1.0f};
  float rotation = 0.0f;  // radians, about the view axis
};

struct RenderStats {
  int drawCalls = 0;
  std::int64_t triangles = 0;
  int bufferGrowths = 0;  // streaming buffers made anew (only in the first frames of a run)
};

}  // namespace platform
