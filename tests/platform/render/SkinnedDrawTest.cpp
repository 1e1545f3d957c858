// Skinned meshes: the vertex stage blends the joint palette as a reference skinning on the CPU
// does, in the camera and the thermal look, and the palette follows the bones a renderer finds.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/ModelData.h"
#include "platform/assets/SceneAssetLoaders.h"
#include "platform/core/Asset.h"
#include "platform/render/AssetConvert.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
#include "support/SceneFixture.h"

namespace {

using namespace platform;
using render_test::RenderFixture;

// A bar along +X from 0 to 2 in cells, on joint 0 below x = 1 and joint 1 above, blended across
// the middle cell; facing -Z.
RenderMeshData bar() {
  RenderMeshData m;
  constexpr int kCells = 8;
  for (int i = 0; i <= kCells; ++i) {
    const float x = 2.0f * float(i) / kCells;
    for (float y : {-0.15f, 0.15f}) {
      m.positions.push_back({x, y, 0.0f});
      m.normals.push_back({0, 0, -1});
      const float w1 = std::clamp((x - 0.75f) / 0.5f, 0.0f, 1.0f);
      m.joints.push_back({0, 1, 0, 0});
      m.weights.push_back({1.0f - w1, w1, 0, 0});
    }
  }
  for (std::uint32_t i = 0; i < kCells; ++i) {
    const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
  }
  return m;
}

// What the vertex stage should make of it, worked out here and drawn as a rigid mesh.
RenderMeshData skinnedOnCpu(const RenderMeshData& in, std::span<const glm::mat4> palette) {
  RenderMeshData out = in;
  out.joints.clear();
  out.weights.clear();
  for (std::size_t v = 0; v < in.positions.size(); ++v) {
    glm::mat4 skin(0.0f);
    for (int k = 0; k < 4; ++k) skin += palette[in.joints[v][k]] * in.weights[v][k];
    out.positions[v] = glm::vec3(skin * glm::vec4(in.positions[v], 1.0f));
    out.normals[v] = glm::normalize(glm::mat3(glm::transpose(glm::inverse(skin))) * in.normals[v]);
  }
  return out;
}

class SkinnedDrawTest : public RenderFixture {
 protected:
  ImageRgba8 draw(MeshHandle mesh, const Material& mat, std::span<const glm::mat4> palette) {
    CameraSetup cam;
    cam.background = {0, 0, 0, 1};
    cam.view = glm::lookAtLH(glm::vec3(1, 0.8f, -4), glm::vec3(1, 0.8f, 0), glm::vec3(0, 1, 0));
    cam.projection = perspectiveProjection(60.0f, float(kWidth) / kHeight, 0.3f, 100.0f);
    Environment env;
    env.sunDirection = {0.2f, -0.3f, 1.0f};
    r().beginFrame();
    r().setEnvironment(env);
    r().beginCamera(cam);
    r().setSkin(palette);
    r().drawMesh(mesh, 0, mat, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.3f, 0)));
    r().setSkin({});
    r().endCamera();
    return r().readPixels(RenderTarget::screen());
  }
  static int covered(const ImageRgba8& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) n += img.at(x, y).r + img.at(x, y).g + img.at(x, y).b > 0;
    return n;
  }
};

// The second joint bends the bar's outer half up by 70 degrees about the middle.
TEST_F(SkinnedDrawTest, DrawnVerticesFollowThePaletteAsCpuSkinningDoes) {
  const RenderMeshData fixture = bar();
  const glm::mat4 bend = glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0)) *
                         glm::rotate(glm::mat4(1.0f), glm::radians(70.0f), glm::vec3(0, 0, -1)) *
                         glm::translate(glm::mat4(1.0f), glm::vec3(-1, 0, 0));
  const std::array<glm::mat4, 2> palette{glm::mat4(1.0f), bend};
  const MeshHandle skinned = r().createMesh(fixture, "skinned bar");
  const MeshHandle reference = r().createMesh(skinnedOnCpu(fixture, palette), "cpu-skinned bar");
  ASSERT_TRUE(skinned && reference);

  for (const char* shader : {"unlit", "lit", "thermal"}) {
    SCOPED_TRACE(shader);
    Material mat(shader);
    mat.setColor("_Color", {0.9f, 0.6f, 0.3f, 1.0f});
    const ImageRgba8 gpu = draw(skinned, mat, palette);
    const ImageRgba8 cpu = draw(reference, mat, {});
    const ImageRgba8 bound = draw(skinned, mat, {});
    ASSERT_GT(covered(cpu), 1000);
    int differ = 0;
    for (int y = 0; y < gpu.height; ++y)
      for (int x = 0; x < gpu.width; ++x) {
        const glm::ivec4 d = glm::abs(glm::ivec4(gpu.at(x, y)) - glm::ivec4(cpu.at(x, y)));
        differ += std::max({d.r, d.g, d.b}) > 8;
      }
    // Edges may round the other way; a wrong blend or joint moves whole cells.
    EXPECT_LT(differ, 40) << "of " << covered(cpu) << " covered pixels";
    // Without a palette the bar draws straight, as bound: the bent tip is not there.
    const glm::vec3 tip(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.3f, 0)) * bend * glm::vec4(1.85f, 0, 0, 1));
    glm::mat4 vp = perspectiveProjection(60.0f, float(kWidth) / kHeight, 0.3f, 100.0f) *
                   glm::lookAtLH(glm::vec3(1, 0.8f, -4), glm::vec3(1, 0.8f, 0), glm::vec3(0, 1, 0));
    const glm::ivec2 p = project(vp, tip);
    EXPECT_GT(luminance(gpu.at(p.x, p.y)), 20.0f);
    EXPECT_LT(luminance(bound.at(p.x, p.y)), 1.0f);
  }
  r().destroy(skinned);
  r().destroy(reference);
}

TEST_F(SkinnedDrawTest, MeshesWithBadInfluencesAreRefused) {
  RenderMeshData beyond = bar();
  beyond.joints[3] = {16, 0, 0, 0};
  RenderMeshData short_ = bar();
  short_.weights.pop_back();
  EXPECT_FALSE(r().createMesh(beyond, "joint 16"));
  EXPECT_FALSE(r().createMesh(short_, "short weights"));
}

// ---- the palette a renderer takes from its bones (no GPU) -------------------------------------

class SkinPaletteTest : public wildscope::testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    RegisterRenderTypes();
    RegisterAssetLoaders();
  }
  // The shipped deer's bones as objects in their rest pose, and its near body beside them as the
  // prefab carries it: a child of the root.
  GameObject* Deer() {
    std::string error;
    auto model = AssetLoaders::Load<ModelData>("models/animals/deer.glb", error);
    auto body = AssetLoaders::Load<MeshData>("models/animals/deer.glb#Skin", error);
    if (!model || !body) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    std::function<GameObject*(int, Transform*)> spawn = [&](int i, Transform* parent) {
      const ModelData::Node& n = model->nodes[size_t(i)];
      GameObject* go = Spawn(n.name, parent);
      go->transform()->SetLocalPosition(n.translation);
      go->transform()->SetLocalRotation(n.rotation);
      go->transform()->SetLocalScale(n.scale);
      for (int c : n.children) spawn(c, go->transform());
      return go;
    };
    GameObject* root = spawn(model->roots.front(), nullptr);
    GameObject* skin = Spawn("Skin", root->transform());
    skin->AddComponent<MeshRenderer>()->mesh = {body, "models/animals/deer.glb#Skin"};
    return root;
  }
};

// The shipped deer's body on its own bones: as bound, every joint's palette entry is the identity;
// a bent neck moves the vertices on it with the neck and leaves the hind legs where they were.
TEST_F(SkinPaletteTest, ShippedBodyFollowsItsBones) {
  GameObject* deer = Deer();
  ASSERT_TRUE(deer);
  Transform* skinObject = deer->transform()->Find("Skin");
  ASSERT_TRUE(skinObject);
  auto* mr = skinObject->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_TRUE(mr && mr->mesh && mr->mesh->skinned());
  const MeshData& mesh = *mr->mesh;
  ASSERT_EQ(mesh.jointPaths.size(), mesh.inverseBindMatrices.size());
  EXPECT_EQ(mesh.jointPaths.front(), "");
  EXPECT_NE(std::find(mesh.jointPaths.begin(), mesh.jointPaths.end(), "Torso/Neck"), mesh.jointPaths.end());

  // Bind pose: the prefab's rest pose at the origin.
  deer->transform()->SetPosition({0, 0, 0});
  deer->transform()->SetRotation(glm::quat(1, 0, 0, 0));
  std::array<glm::mat4, kMaxSkinJoints> palette;
  const std::size_t n = mr->SkinPalette(palette);
  ASSERT_EQ(n, mesh.jointPaths.size());
  for (std::size_t j = 0; j < n; ++j)
    for (int c = 0; c < 4; ++c)
      EXPECT_LT(glm::length(palette[j][c] - glm::mat4(1.0f)[c]), 1e-3f) << mesh.jointPaths[j];

  // Moved and bent: a vertex wholly on the neck follows the neck bone; one on a hind leg stays put
  // relative to the body.
  deer->transform()->SetPosition({5, 1, -3});
  Transform* neck = deer->transform()->Find("Torso/Neck");
  const glm::mat4 neckBefore = neck->localToWorldMatrix();
  neck->SetLocalRotation(neck->localRotation() * glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0)));
  ASSERT_EQ(mr->SkinPalette(palette), n);
  const std::size_t neckJoint =
      std::find(mesh.jointPaths.begin(), mesh.jointPaths.end(), "Torso/Neck") - mesh.jointPaths.begin();
  int checked = 0;
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    if (mesh.weights[v].x < 0.999f || mesh.joints[v].x != neckJoint) continue;
    const glm::vec3 drawn(mr->transform()->localToWorldMatrix() * palette[neckJoint] * glm::vec4(mesh.positions[v], 1));
    // Where the vertex sat on the neck before (as bound, relative to the deer's root at the origin).
    const glm::vec3 expected(neck->localToWorldMatrix() * glm::inverse(neckBefore) *
                             glm::translate(glm::mat4(1.0f), glm::vec3(5, 1, -3)) * glm::vec4(mesh.positions[v], 1));
    EXPECT_LT(glm::distance(drawn, expected), 1e-3f);
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

// A body whose bones are not below its parent draws as bound, with one warning, and never reads a
// removed bone.
TEST_F(SkinPaletteTest, MissingBonesDrawAsBound) {
  GameObject* deer = Deer();
  ASSERT_TRUE(deer);
  auto* mr = deer->transform()->Find("Skin")->gameObject()->GetComponent<MeshRenderer>();
  std::array<glm::mat4, kMaxSkinJoints> palette;
  ASSERT_GT(mr->SkinPalette(palette), 0u);
  engine->DestroyImmediate(deer->transform()->Find("Torso/Tail")->gameObject());
  Step();
  EXPECT_EQ(mr->SkinPalette(palette), 0u);
}

}  // namespace
