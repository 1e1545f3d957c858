#include "platform/render/ShaderSources.h"

namespace platform::shader_src {

// Attribute 4..7 is the model matrix: per instance for instanced draws, a
// constant attribute value otherwise, so one vertex shader serves both.
#define WS_MESH_VERTEX                                                       \
  "#version 330 core\n"                                                      \
  "layout(location = 0) in vec3 a_position;\n"                               \
  "layout(location = 1) in vec3 a_normal;\n"                                 \
  "layout(location = 2) in vec2 a_uv;\n"                                     \
  "layout(location = 3) in vec4 a_color;\n"                                  \
  "layout(location = 4) in mat4 a_model;\n"                                  \
  "uniform mat4 u_viewProj;\n uniform vec3 u_toSun;\n"                       \
  "uniform vec3 u_sunColor;\n uniform vec3 u_ambient;\n"                     \
  "out vec3 v_worldPos;\n out vec3 v_normal;\n out vec2 v_uv;\n"             \
  "out vec4 v_color;\n out vec4 v_clip;\n out vec3 v_vertexLight;\n"         \
  /* A skinned mesh blends its joints' matrices (joint world x inverse bind, in the model's */ \
  /* frame) before the model matrix. */                                       \
  "#ifdef WS_SKINNED\n"                                                      \
  "layout(location = 8) in vec4 a_joints;\n"                                 \
  "layout(location = 9) in vec4 a_weights;\n"                                \
  "uniform mat4 u_joints[16];\n"                                             \
  "mat4 modelMatrix() {\n"                                                   \
  "  mat4 skin = u_joints[int(a_joints.x)] * a_weights.x + u_joints[int(a_joints.y)] * a_weights.y +\n" \
  "              u_joints[int(a_joints.z)] * a_weights.z + u_joints[int(a_joints.w)] * a_weights.w;\n" \
  "  return a_model * skin;\n"                                               \
  "}\n"                                                                      \
  "#else\n"                                                                  \
  "mat4 modelMatrix() { return a_model; }\n"                                 \
  "#endif\n"                                                                 \
  "void meshVertex() {\n"                                                    \
  "  mat4 model = modelMatrix();\n"                                          \
  "  vec4 world = model * vec4(a_position, 1.0);\n"                          \
  "  v_worldPos = world.xyz;\n"                                              \
  /* The inverse transpose from cofactors: three cross products instead of an inverse per vertex. */ \
  "  mat3 m = mat3(model);\n"                                                \
  "  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));\n" \
  "  v_normal = normalize(cof * a_normal) * sign(dot(m[0], cof[0]));\n"      \
  "  v_uv = a_uv;\n"                                                         \
  "  v_color = a_color;\n"                                                   \
  "  gl_Position = u_viewProj * world;\n"                                    \
  "  v_clip = gl_Position;\n"                                                \
  "  v_vertexLight = u_ambient + u_sunColor * max(dot(v_normal, u_toSun), 0.0);\n" \
  "}\n"

const char* const kMeshVertex = WS_MESH_VERTEX "void main() { meshVertex(); }\n";

#define WS_HAZE_UNIFORMS                                                     \
  "uniform vec3 u_cameraPos;\n uniform int u_fogOn;\n"                       \
  "uniform float u_fogDensity;\n uniform vec3 u_fogColor;\n uniform int u_toneMap;\n"

// The haze at a point: its colour and how much of the surface shows through. The scene's fog
// (colour, density) is the murk near the eye. With tone mapping on, the air further off lights up
// as it would outdoors: lighter and bluer with distance (toward the sky light, which the ambient
// carries), brighter toward the sun, and the far land keeps some of its light and shade through
// it up to the map's edge, so hills read as hills rather than as a band of fog colour.
#define WS_HAZE                                                              \
  "vec4 hazeAt(vec3 p) {\n"                                                  \
  "  if (u_fogOn == 0) return vec4(u_fogColor, 1.0);\n"                      \
  "  vec3 toP = p - u_cameraPos;\n"                                          \
  "  float distance = length(toP);\n"                                        \
  "  float d = distance * u_fogDensity;\n"                                   \
  "  float keep = clamp(exp(-d * d), 0.0, 1.0);\n"                           \
  "  if (u_toneMap == 0) return vec4(u_fogColor, keep);\n"                   \
  "  float toward = max(dot(toP / max(distance, 1e-4), u_toSun), 0.0);\n"    \
  "  toward *= toward * toward;\n"                                           \
  "  float far = smoothstep(100.0, 700.0, distance);\n"                      \
  "  vec3 air = u_ambient * (0.82 / max(max(u_ambient.r, u_ambient.g), max(u_ambient.b, 1e-3)));\n" \
  "  float through = 0.4 * smoothstep(100.0, 400.0, distance) * (1.0 - smoothstep(900.0, 1800.0, distance));\n" \
  "  return vec4(mix(u_fogColor, air, 0.85 * far) + u_sunColor * (0.22 * toward), max(keep, through));\n" \
  "}\n"

// The ground's vertex stage also does the work that changes slowly across a triangle, for the
// default path: tiling coordinates, the slope's weights, the near factor of the bumps, the sun's
// light along the surface's frame (normal, and the two tangents the bumps lean along) and the
// haze (colour and amount), so each pixel only reads its textures and lights them.
const char* const kTerrainVertex = WS_MESH_VERTEX WS_HAZE_UNIFORMS WS_HAZE R"(
uniform float u_terrainSize;
uniform float u_detailScale;
out vec4 v_detailUv;
out vec2 v_maskUv;
out vec3 v_blend;
out vec3 v_sunFrame;
out vec4 v_fog;
void main() {
  meshVertex();
  vec2 uv = v_worldPos.xz * u_detailScale;
  v_detailUv = vec4(uv, vec2(uv.x + uv.y, v_worldPos.y * u_detailScale) * 0.7);
  v_maskUv = v_worldPos.xz / u_terrainSize;
  float slope = 1.0 - v_normal.y;
  float distance = length(v_worldPos - u_cameraPos);
  v_blend = vec3(smoothstep(0.05, 0.12, slope) * 0.75, smoothstep(0.1, 0.2, slope),
                 1.0 - smoothstep(40.0, 70.0, distance));
  vec3 t = normalize(vec3(1.0, 0.0, 0.0) - v_normal * v_normal.x);
  v_sunFrame = vec3(dot(t, u_toSun), dot(cross(t, v_normal), u_toSun), dot(v_normal, u_toSun));
  v_fog = hazeAt(v_worldPos);
}
)";

// Meshes below level 4 take the haze from the vertex stage, as the ground does; the richer levels
// work it out per pixel. Nearly matte surfaces (WS_VERTEX_SPECULAR) take their faint, broad sheen
// from there too, for the front face and the back.
const char* const kLitVertex = WS_MESH_VERTEX WS_HAZE_UNIFORMS WS_HAZE R"(
out vec4 v_fog;
#ifdef WS_VERTEX_SPECULAR
uniform float u_glossiness;
out vec2 v_spec;
#endif
void main() {
  meshVertex();
#if WS_QUALITY < 4
  v_fog = hazeAt(v_worldPos);
#endif
#ifdef WS_VERTEX_SPECULAR
  float d = dot(v_normal, normalize(u_toSun + normalize(u_cameraPos - v_worldPos)));
  float e = exp2(u_glossiness * 10.0 + 1.0);
  v_spec = vec2(pow(max(d, 0.0), e), pow(max(-d, 0.0), e)) * u_glossiness;
#endif
}
)";

// Textures are display colours: lit shaders take them to linear light (gamma 2, close enough and
// far cheaper than a power per pixel), light them, and bring them back through a filmic curve
// (Narkowicz's fit of ACES) so bright sun rolls off smoothly.
#define WS_TONE_MAP                                                          \
  "vec3 toLinear(vec3 c) { return u_toneMap != 0 ? c * c : c; }\n"        \
  "vec3 toneMap(vec3 c) {\n"                                                 \
  "  if (u_toneMap == 0) return c;\n"                                        \
  "  vec3 x = max(c, vec3(0.0)) * u_toneExposure;\n"                         \
  "  vec3 y = (x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14);\n"   \
  "  return sqrt(clamp(y, 0.0, 1.0));\n"                                     \
  "}\n"

// Sun shadow lookup shared by the lit shaders. Quality picks the variant at compile time: a
// software rasterizer runs both sides of a branch, so a uniform test would still pay for the taps.
#define WS_SHADOW                                                            \
  "#if WS_QUALITY >= 4\n"                                                     \
  "uniform int u_shadowOn;\n uniform mat4 u_shadowMatrix;\n"                \
  "uniform sampler2DShadow u_shadowMap;\n"                                   \
  "float shadowFactor(vec3 n) {\n"                                           \
  "  if (u_shadowOn == 0) return 1.0;\n"                                     \
  "  vec4 s = u_shadowMatrix * vec4(v_worldPos + n * 0.05, 1.0);\n"          \
  "  vec3 p = s.xyz / s.w * 0.5 + 0.5;\n"                                    \
  "  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;\n" \
  "  float ref = p.z - 0.002;\n"                                             \
  "#if WS_QUALITY < 5\n"                                                     \
  "  return texture(u_shadowMap, vec3(p.xy, ref));\n"                        \
  "#else\n"                                                                  \
  "  vec2 texel = 1.0 / vec2(textureSize(u_shadowMap, 0));\n"                \
  "  float sum = 0.0;\n"                                                     \
  "  for (int y = -1; y <= 1; ++y)\n"                                        \
  "    for (int x = -1; x <= 1; ++x) sum += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * texel, ref));\n" \
  "  return sum / 9.0;\n"                                                    \
  "#endif\n"                                                                 \
  "}\n"                                                                      \
  "#else\n"                                                                  \
  "float shadowFactor(vec3 n) { return 1.0; }\n"                             \
  "#endif\n"

#define WS_FRAGMENT_COMMON                                                   \
  "#version 330 core\n"                                                      \
  "in vec3 v_worldPos;\n in vec3 v_normal;\n in vec2 v_uv;\n"                \
  "in vec4 v_color;\n in vec4 v_clip;\n in vec3 v_vertexLight;\n"            \
  "out vec4 o_color;\n"                                                      \
  "uniform vec3 u_cameraPos;\n uniform int u_fogOn;\n"                       \
  "uniform float u_fogDensity;\n uniform vec3 u_fogColor;\n"                 \
  "uniform vec3 u_toSun;\n uniform vec3 u_sunColor;\n uniform vec3 u_ambient;\n" \
  "uniform int u_quality;\n uniform float u_time;\n"                         \
  "uniform sampler2D u_mainTex;\n uniform vec4 u_color;\n"                   \
  "uniform int u_toneMap;\n uniform float u_toneExposure;\n"             \
  WS_HAZE                                                                    \
  "vec3 applyFog(vec3 c) { vec4 h = hazeAt(v_worldPos); return mix(h.rgb, c, h.a); }\n" \
  WS_TONE_MAP

// With kLitVertex: below level 4 the haze comes from the vertex stage.
#define WS_FOG_BY_LEVEL                                                      \
  "#if WS_QUALITY < 4\n"                                                     \
  "in vec4 v_fog;\n"                                                         \
  "vec3 fogged(vec3 c) { return mix(v_fog.rgb, c, v_fog.a); }\n"            \
  "#else\n"                                                                  \
  "vec3 fogged(vec3 c) { return applyFog(c); }\n"                            \
  "#endif\n"

const char* const kLitFragment = WS_FRAGMENT_COMMON WS_SHADOW WS_FOG_BY_LEVEL R"(
uniform float u_glossiness;
uniform vec4 u_emission;
#ifdef WS_VERTEX_SPECULAR
in vec2 v_spec;
#endif
void main() {
  vec4 base = texture(u_mainTex, v_uv) * u_color * v_color;
  base.rgb = toLinear(base.rgb);
  vec3 light;
  vec3 spec = vec3(0.0);
#if WS_QUALITY <= 0
  light = v_vertexLight;
#else
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  float shadow = shadowFactor(n);
  light = u_ambient + u_sunColor * max(dot(n, u_toSun), 0.0) * shadow;
#if WS_QUALITY >= 2 && defined(WS_VERTEX_SPECULAR)
  spec = u_sunColor * (gl_FrontFacing ? v_spec.x : v_spec.y) * shadow;
#elif WS_QUALITY >= 2
  if (u_glossiness > 0.0) {
    vec3 v = normalize(u_cameraPos - v_worldPos);
    vec3 h = normalize(u_toSun + v);
    spec = u_sunColor * pow(max(dot(n, h), 0.0), exp2(u_glossiness * 10.0 + 1.0)) * u_glossiness * shadow;
  }
#endif
#endif
  vec3 c = base.rgb * light + spec + u_emission.rgb;
  o_color = vec4(fogged(toneMap(c)), base.a);
}
)";

// The ground: detail textures tiled in world space, blended by what the surface is. Steep ground
// is rock, banks turn to earth, footpaths and the lake shore (the mask's g and b) are dirt, dry
// ground (the mask's r is moisture) is a paler meadow. A tiling normal map roughens the light.
// Below level 4 the ground reads four textures, not five: the bumps' x and y ride in the alpha of
// the grass and dirt textures (with `_PackedBump`), and the vertex stage did the rest.
const char* const kTerrainFragment = WS_FRAGMENT_COMMON WS_SHADOW R"(
uniform float u_glossiness;
uniform sampler2D u_dirtTex;
uniform sampler2D u_rockTex;
uniform sampler2D u_bumpTex;
uniform sampler2D u_maskTex;
uniform float u_terrainSize;
uniform float u_detailScale;
uniform vec4 u_dryColor;
uniform float u_packedBump;
#if WS_QUALITY < 4
in vec4 v_detailUv;
in vec2 v_maskUv;
in vec3 v_blend;
in vec3 v_sunFrame;
in vec4 v_fog;
#ifdef WS_BAKED_GROUND
// One tiling texture a pixel besides the mask: the grounds' mean colours times the grain of their
// texels (`_DetailTex`: grass r, dirt g, halved; the bumps' x and y in b and a).
uniform sampler2D u_detailTex;
uniform vec4 u_grassColor;
uniform vec4 u_dirtColor;
uniform vec4 u_rockColor;
#endif
void main() {
  // The mask is coarse (metres a texel): its top level never shimmers and skips the level pick.
  vec4 mask = textureLod(u_maskTex, v_maskUv, 0.0);
#ifdef WS_BAKED_GROUND
  vec4 d = texture(u_detailTex, v_detailUv.xy);
  vec3 c = u_grassColor.rgb * (2.0 * d.r) * mix(u_dryColor.rgb, vec3(1.0), smoothstep(0.15, 0.65, mask.r));
  c = mix(c, u_dirtColor.rgb * (2.0 * d.g), clamp(max(max(mask.g, mask.b), v_blend.x), 0.0, 1.0));
  c = mix(c, u_rockColor.rgb * (2.0 * d.g), v_blend.y);
  vec2 bumpTexel = d.ba;
#else
  vec4 grass = texture(u_mainTex, v_detailUv.xy);
  vec4 dirt = texture(u_dirtTex, v_detailUv.xy);
  vec3 c = grass.rgb * mix(u_dryColor.rgb, vec3(1.0), smoothstep(0.15, 0.65, mask.r));
  c = mix(c, dirt.rgb, clamp(max(max(mask.g, mask.b), v_blend.x), 0.0, 1.0));
  c = mix(c, texture(u_rockTex, v_detailUv.zw).rgb, v_blend.y);
  vec2 bumpTexel = vec2(grass.a, dirt.a);
#endif
  vec3 base = toLinear(clamp(c * u_color.rgb, 0.0, 1.0));
  vec3 light;
#if WS_QUALITY <= 0
  light = v_vertexLight;
#elif WS_QUALITY == 1
  light = u_ambient + u_sunColor * max(v_sunFrame.z, 0.0);
#else
  // Bumps a few pixels across are lost beyond some tens of metres: the near ground gets them. The
  // bumped normal, in the surface's frame (tangent, bitangent, normal), lit through the vertex
  // stage's sun terms: one dot and one inverse square root a pixel.
  vec2 b = (bumpTexel * 2.0 - 1.0) * u_packedBump;
  float up = max(sqrt(max(1.0 - dot(b, b), 0.0)), 0.2);
  vec3 m = vec3(b * v_blend.z, 1.0 + (up - 1.0) * v_blend.z);
  light = u_ambient + u_sunColor * max(dot(m, v_sunFrame), 0.0) * inversesqrt(dot(m, m));
#endif
  o_color = vec4(mix(v_fog.rgb, toneMap(base * light), v_fog.a), 1.0);
}
#else
void main() {
  vec2 uv = v_worldPos.xz * u_detailScale;
  vec4 mask = textureLod(u_maskTex, v_worldPos.xz / u_terrainSize, 0.0);
  vec3 n = normalize(v_normal);
  float slope = 1.0 - n.y;
  vec3 grass = texture(u_mainTex, uv).rgb;
  vec3 c = mix(grass * u_dryColor.rgb, grass, smoothstep(0.15, 0.65, mask.r));
  float dirtW = clamp(max(max(mask.g, mask.b), smoothstep(0.05, 0.12, slope) * 0.75), 0.0, 1.0);
  c = mix(c, texture(u_dirtTex, uv * 1.3).rgb, dirtW);
  float rockW = smoothstep(0.1, 0.2, slope);
  c = mix(c, texture(u_rockTex, vec2(uv.x + uv.y, v_worldPos.y * u_detailScale) * 0.7).rgb, rockW);
  vec3 base = toLinear(clamp(c * u_color.rgb, 0.0, 1.0));
  float near = 1.0 - smoothstep(40.0, 70.0, length(v_worldPos - u_cameraPos));
  vec3 b = texture(u_bumpTex, uv).xyz * 2.0 - 1.0;
  vec3 t = normalize(vec3(1.0, 0.0, 0.0) - n * n.x);
  vec3 bt = normalize(cross(t, n));
  n = normalize(mix(n, t * b.x + bt * b.y + n * max(b.z, 0.2), near));
  float shadow = shadowFactor(n);
  vec3 light = u_ambient + u_sunColor * max(dot(n, u_toSun), 0.0) * shadow;
  o_color = vec4(applyFog(toneMap(base * light)), 1.0);
}
#endif
)";

const char* const kUnlitFragment = WS_FRAGMENT_COMMON WS_FOG_BY_LEVEL R"(
void main() {
  vec4 base = texture(u_mainTex, v_uv) * u_color * v_color;
  o_color = vec4(fogged(base.rgb), base.a);
}
)";

// Impostors of distant vegetation: texels under half alpha are holes, and the light is the
// per-vertex sun and ambient (their normals point up, so the whole card takes one light).
const char* const kCutoutFragment = WS_FRAGMENT_COMMON WS_FOG_BY_LEVEL R"(
void main() {
  vec4 base = texture(u_mainTex, v_uv) * u_color * v_color;
  if (base.a < 0.5) discard;
  vec3 c = toLinear(base.rgb) * v_vertexLight;
  o_color = vec4(fogged(toneMap(c)), 1.0);
}
)";

// Thermal vision: self-lit and never fogged, so warm bodies stand out at range.
const char* const kThermalFragment = WS_FRAGMENT_COMMON R"(
uniform float u_brightness;
void main() {
  vec4 base = texture(u_mainTex, v_uv) * u_color * v_color;
  o_color = vec4(base.rgb * u_brightness, base.a);
}
)";

// The reflection is a render texture of a mirrored camera, looked up at this fragment's own
// screen position (projective coordinates) and nudged by two slow waves. Water mirrors little of
// what lies above it when looked down into and nearly all of it at a grazing view (Schlick's
// curve over the material's head-on share); what it does not mirror is its own deep colour, lit
// by the light of the place. A head-on share of 1 is a plain mirror.
const char* const kWaterFragment = WS_FRAGMENT_COMMON R"(
uniform sampler2D u_reflectionTex;
uniform float u_distortion;
uniform float u_waveSpeed;
uniform float u_waveScale;
uniform vec4 u_deepColor;
uniform float u_reflectivity;
void main() {
  vec2 uv = v_clip.xy / v_clip.w * 0.5 + 0.5;
  float t = u_time * u_waveSpeed;
  vec2 p = v_worldPos.xz * u_waveScale;
  uv += u_distortion * vec2(sin(p.x + p.y * 0.65 + t), cos(p.y - p.x * 0.4 + t * 0.8));
  vec3 refl = texture(u_reflectionTex, clamp(uv, vec2(0.001), vec2(0.999))).rgb * u_color.rgb;
  vec3 toEye = u_cameraPos - v_worldPos;
  float k = 1.0 - clamp(dot(v_normal, toEye) * inversesqrt(dot(toEye, toEye)), 0.0, 1.0);
  float share = u_reflectivity + (1.0 - u_reflectivity) * k * k * k;
  vec3 c = mix(applyFog(u_deepColor.rgb * v_vertexLight), refl, share);
  o_color = vec4(c, u_color.a);
}
)";

const char* const kScopeLensFragment = WS_FRAGMENT_COMMON R"(
uniform samplerCube u_cube;
uniform vec4 u_reflectColor;
void main() {
  vec4 base = texture(u_mainTex, v_uv) * u_color * v_color;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 view = normalize(v_worldPos - u_cameraPos);
  vec3 r = reflect(view, n);
  // Glass reflects more toward grazing angles (a Schlick-like rise over the head-on reflection).
  float k = 1.0 - abs(dot(n, view));
  float fresnel = 1.0 + 1.5 * k * k * k;
  vec3 c = base.rgb + texture(u_cube, r).rgb * u_reflectColor.rgb * fresnel;
  o_color = vec4(c, base.a);
}
)";

// Unknown shader names draw loud magenta rather than nothing.
const char* const kErrorFragment = WS_FRAGMENT_COMMON R"(
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// One triangle covering the viewport, for the colour tints.
const char* const kFullscreenVertex = R"(#version 330 core
out vec2 v_ndc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky's vertex stage takes each corner to its far-plane point: that point is linear across the
// screen, so the pixels only divide and look up (no matrix, no normalising: the cube takes any length).
const char* const kSkyboxVertex = R"(#version 330 core
uniform mat4 u_invViewProjRot;
out vec4 v_far;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  v_far = u_invViewProjRot * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyboxFragment = R"(#version 330 core
in vec4 v_far;
out vec4 o_color;
uniform samplerCube u_cube;
uniform vec4 u_tint;
uniform float u_exposure;
void main() {
  // The top level: a sky fills the screen at about its own resolution, and picking a level
  // per pixel costs a software rasterizer more than the sampling itself.
  o_color = vec4(textureLod(u_cube, v_far.xyz / v_far.w, 0.0).rgb * u_tint.rgb * u_exposure, 1.0);
}
)";

const char* const kTintFragment = R"(#version 330 core
in vec2 v_ndc;
out vec4 o_color;
uniform vec3 u_add;
void main() { o_color = vec4(u_add, 1.0); }
)";

// Lines and particles: world-space vertices built on the CPU.
const char* const kDynamicVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_worldPos = a_position;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform vec3 u_cameraPos;
uniform int u_fogOn;
uniform float u_fogDensity;
uniform vec3 u_fogColor;
uniform sampler2D u_mainTex;
uniform vec4 u_color;
uniform int u_additive;
void main() {
  vec4 c = texture(u_mainTex, v_uv) * v_color * u_color;
  float f = 1.0;
  if (u_fogOn != 0) {
    float d = length(v_worldPos - u_cameraPos) * u_fogDensity;
    f = clamp(exp(-d * d), 0.0, 1.0);
  }
  // Additive light fades out in fog; blended particles fade to the fog colour.
  if (u_additive != 0) o_color = vec4(c.rgb * c.a * f, 1.0);
  else o_color = vec4(mix(u_fogColor, c.rgb, f), c.a);
}
)";

// a_extra = (local x, local y, fill mode, fill amount); local is 0..1 over the rect.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec4 a_extra;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec2 a_shine;
uniform mat4 u_proj;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_extra;
out vec2 v_shine;
void main() {
  v_shine = a_shine;
  v_uv = a_uv;
  v_color = a_color;
  v_extra = a_extra;
  gl_Position = u_proj * vec4(a_position, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec4 v_extra;
in vec2 v_shine;
out vec4 o_color;
uniform sampler2D u_tex;
void main() {
  if (v_extra.z > 2.5) {
    vec2 d = v_extra.xy - 0.5;
    float a = atan(d.x, d.y);
    if (a < 0.0) a += 6.28318530718;
    if (a > v_extra.w * 6.28318530718) discard;
  }
  o_color = texture(u_tex, v_uv) * v_color;
  if (v_shine.y > 0.0) {
    // A soft white band across the diagonal, only where the picture is.
    float s = (v_extra.x + v_extra.y) * 0.5;
    float band = 1.0 - smoothstep(0.0, v_shine.y * 0.5, abs(s - v_shine.x));
    o_color.rgb = mix(o_color.rgb, vec3(1.0), band * 0.75);
  }
}
)";

}  // namespace platform::shader_src
