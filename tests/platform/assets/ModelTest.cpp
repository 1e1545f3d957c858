/*
 * Tests how the cache turns glTF files into the game's model data. Two functions build small
 * models in memory, a deer with a node tree, materials and clips, and an arm with a skin, and the
 * fixture writes the deer and its texture under a content root. The tests load these files and
 * compare nodes, meshes, materials, clips and skins with the numbers put in, mirrored in X where
 * the game's frame differs from glTF's. For damaged input they parse the good JSON, break one
 * thing, and expect one logged error that says what is wrong. Accessors and nodes are addressed by
 * number there, so the order of the builder calls matters.
 */
#include <cmath>
#include <functional>
#include <iostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetCache.h"
#include "platform/assets/AssetFixtures.h"

namespace platform {
namespace {

using namespace assets_test;
using nlohmann::json;
using ::testing::HasSubstr;

// The sine and cosine of 45 degrees: as a quaternion's y and w it gives a quarter turn about Y.
constexpr float kHalf = 0.70710678f;

// A small deer: Deer(Neck(Head), Torso), two meshes, two materials (one with
// an external texture two folders up), two clips.
std::string DeerGltf(bool binary = false) {
    // Accessor numbers follow the order of the calls on the builder, and the damaged-file test
    // edits by number: 0 is the quad's positions, 3 its indices, 11 the single time of the Idle
    // clip. A call added in between shifts the later ones.
    GltfBuilder b;
    const int quadPos = b.Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3);
    const int quadNrm = b.Floats({0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1}, TINYGLTF_TYPE_VEC3);
    const int quadUv = b.Floats({0, 0, 1, 0, 1, 1, 0, 1}, TINYGLTF_TYPE_VEC2);
    const int quadIdx = b.Indices({0, 1, 2, 0, 2, 3});
    const int triPos = b.Floats({-2, 0, 0, -2, 3, 0, -2, 0, 4}, TINYGLTF_TYPE_VEC3);
    const int headPos = b.Floats({0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 0}, TINYGLTF_TYPE_VEC3);
    // Red, green and blue, the last with alpha 51, which reads as 51 / 255 = 0.2 once the accessor
    // is marked normalized; without that mark the bytes would stand for 0 to 255.
    const std::uint8_t headCol[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 51};
    const int headColor =
        b.Accessor(headCol, sizeof(headCol), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, 3);
    b.model.accessors[headColor].normalized = true;

    tinygltf::Mesh torso;
    torso.name = "Torso";
    tinygltf::Primitive quad;
    quad.attributes = {{"POSITION", quadPos}, {"NORMAL", quadNrm}, {"TEXCOORD_0", quadUv}};
    quad.indices = quadIdx;
    quad.material = 0;
    quad.mode = TINYGLTF_MODE_TRIANGLES;
    // This primitive has positions and nothing else, so the loader must supply indices, normals,
    // texture coordinates and colours itself when it joins it to the quad.
    tinygltf::Primitive tri;
    tri.attributes = {{"POSITION", triPos}};
    tri.material = 1;
    tri.mode = TINYGLTF_MODE_TRIANGLES;
    torso.primitives = {quad, tri};
    tinygltf::Mesh head;
    head.name = "HeadMesh";
    tinygltf::Primitive headTri;
    headTri.attributes = {{"POSITION", headPos}, {"COLOR_0", headColor}};
    headTri.mode = TINYGLTF_MODE_TRIANGLES;
    head.primitives = {headTri};
    b.model.meshes = {torso, head};

    tinygltf::Material fur;
    fur.name = "Fur";
    fur.pbrMetallicRoughness.baseColorFactor = {0.5, 0.25, 1.0, 1.0};
    tinygltf::Material eye;
    eye.name = "Eye";
    eye.pbrMetallicRoughness.baseColorTexture.index = 0;
    b.model.materials = {fur, eye};
    tinygltf::Image image;
    // Relative to the model's folder: from models/animals two steps up lead to the content root,
    // and from there to textures/eye.png.
    image.uri = "../../textures/eye.png";
    b.model.images = {image};
    tinygltf::Texture texture;
    texture.source = 0;
    b.model.textures = {texture};

    // Children come before parents because a parent is given its children's numbers. That makes
    // Head 0, Neck 1, Torso 2 and Deer 3, which the damaged-file test relies on.
    const int headNode = b.Node("Head");
    b.model.nodes[headNode].mesh = 1;
    // Free-form data with a string, an integer and a nested object, so that the test can see each
    // kind arrive unchanged.
    b.model.nodes[headNode].extras = tinygltf::Value(tinygltf::Value::Object{
        {"tag", tinygltf::Value(std::string("Head"))},
        {"layer", tinygltf::Value(10)},
        {"collider", tinygltf::Value(tinygltf::Value::Object{{"type", tinygltf::Value(std::string("sphere"))},
                                                             {"radius", tinygltf::Value(0.25)}})}});
    const int neck = b.Node("Neck", {headNode});
    b.model.nodes[neck].scale = {2, 2, 2};
    const int torsoNode = b.Node("Torso");
    b.model.nodes[torsoNode].mesh = 0;
    // Column-major: scale 3, then move to z = 5.
    b.model.nodes[torsoNode].matrix = {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 5, 1};
    const int deer = b.Node("Deer", {neck, torsoNode});
    b.model.nodes[deer].translation = {1, 2, 3};
    // A quarter turn about Y that sends +Z to +X in the file's right-handed frame.
    b.model.nodes[deer].rotation = {0, kHalf, 0, kHalf};
    b.model.scenes[0].nodes = {deer};

    tinygltf::Animation walk;
    walk.name = "Walk";
    // The two channels end at different times, 1 and 2 seconds, so the clip's length shows whether
    // the longest one counts.
    const int rotTimes = b.Floats({0, 0.5f, 1}, TINYGLTF_TYPE_SCALAR);
    // Turns of 0, 90 and 180 degrees about Y.
    const int rotKeys = b.Floats({0, 0, 0, 1, 0, kHalf, 0, kHalf, 0, 1, 0, 0}, TINYGLTF_TYPE_VEC4);
    const int posTimes = b.Floats({0, 2}, TINYGLTF_TYPE_SCALAR);
    // X is not zero here, so the test can see that keys are mirrored just as the node's own
    // position is.
    const int posKeys = b.Floats({1, 2, 3, 1, 2, 7}, TINYGLTF_TYPE_VEC3);
    tinygltf::AnimationSampler rotSampler;
    rotSampler.input = rotTimes;
    rotSampler.output = rotKeys;
    rotSampler.interpolation = "LINEAR";
    tinygltf::AnimationSampler posSampler;
    posSampler.input = posTimes;
    posSampler.output = posKeys;
    posSampler.interpolation = "STEP";
    walk.samplers = {rotSampler, posSampler};
    tinygltf::AnimationChannel rotChannel;
    rotChannel.sampler = 0;
    rotChannel.target_node = headNode;
    rotChannel.target_path = "rotation";
    tinygltf::AnimationChannel posChannel;
    posChannel.sampler = 1;
    posChannel.target_node = deer;
    posChannel.target_path = "translation";
    walk.channels = {rotChannel, posChannel};
    tinygltf::Animation idle;
    idle.name = "Idle";
    tinygltf::AnimationSampler scaleSampler;
    // A clip with a single key at time 0.
    scaleSampler.input = b.Floats({0}, TINYGLTF_TYPE_SCALAR);
    scaleSampler.output = b.Floats({1, 1, 1}, TINYGLTF_TYPE_VEC3);
    idle.samplers = {scaleSampler};
    tinygltf::AnimationChannel scaleChannel;
    scaleChannel.sampler = 0;
    scaleChannel.target_node = torsoNode;
    scaleChannel.target_path = "scale";
    idle.channels = {scaleChannel};
    b.model.animations = {walk, idle};

    if (binary) {
        tinygltf::TinyGLTF writer;
        std::ostringstream out;
        // The last two arguments turn pretty printing off and the binary container on, so the same
        // model comes out as a .glb.
        writer.WriteGltfSceneToStream(&b.model, out, false, true);
        return out.str();
    }
    return b.Text();
}

// A two-bone arm skinned in one mesh: Arm(Elbow) as joints, "Skin" beside them, its second
// vertex shared by both bones with weights that need normalising.
std::string ArmGltf() {
    GltfBuilder b;
    const int pos = b.Floats({0, 0, 0, 1, 0, 0, 2, 0, 0}, TINYGLTF_TYPE_VEC3);
    // Four joint slots per vertex: the first vertex follows joint 0, the second joints 0 and 1,
    // the third joint 1. Slots without a weight hold 0.
    const std::uint8_t joints[] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0};
    const int joint =
        b.Accessor(joints, sizeof(joints), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, 3);
    // The second vertex weighs 2 and 2, a sum of 4, and has to come out as 0.5 and 0.5.
    const int weight = b.Floats({1, 0, 0, 0, 2, 2, 0, 0, 1, 0, 0, 0}, TINYGLTF_TYPE_VEC4);
    tinygltf::Mesh mesh;
    mesh.name = "Skin";
    tinygltf::Primitive tri;
    tri.attributes = {{"POSITION", pos}, {"JOINTS_0", joint}, {"WEIGHTS_0", weight}};
    tri.mode = TINYGLTF_MODE_TRIANGLES;
    mesh.primitives = {tri};
    b.model.meshes = {mesh};
    // Elbow is node 0 and Arm is node 1, the reverse of their order in the skin below.
    const int elbow = b.Node("Elbow");
    b.model.nodes[elbow].translation = {1, 0, 0};
    const int arm = b.Node("Arm", {elbow});
    const int skinNode = b.Node("Skin");
    b.model.nodes[skinNode].mesh = 0;
    b.model.nodes[skinNode].skin = 0;
    tinygltf::Skin skin;
    skin.name = "Skeleton";
    // JOINTS_0 values index this list and not the nodes: joint 0 is Arm, although Arm is node 1.
    // The inverse bind matrices follow the same order.
    skin.joints = {arm, elbow};
    // Column-major inverses of the joints' bind poses: identity, and a move back by one in x.
    skin.inverseBindMatrices =
        b.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1},
                 TINYGLTF_TYPE_MAT4);
    b.model.skins = {skin};
    b.model.scenes[0].nodes = {arm, skinNode};
    return b.Text();
}

class ModelTest : public ::testing::Test {
protected:
    // The texture is written as well because a model with a missing texture fails as a whole. The
    // cache already exists when this runs, which works because files are looked up at load time.
    void SetUp() override {
        WriteText(root / "models/animals/deer.gltf", DeerGltf());
        WriteBytes(root / "textures/eye.png", PngBytes(2, 2));
    }
    TempDir dir;
    fs::path root = dir / "content";
    AssetCache cache{{root}};
};

TEST_F(ModelTest, NodeHierarchyNamesTrsAndExtras) {
    auto model = cache.LoadModel("models/animals/deer.gltf");
    ASSERT_TRUE(model) << model.error;
    const ModelData& m = *model;
    ASSERT_EQ(m.nodes.size(), 4u);
    ASSERT_EQ(m.roots.size(), 1u);
    // A reference into the loaded model, valid while the handle above holds it.
    const ModelData::Node& deer = m.nodes[m.roots[0]];
    EXPECT_EQ(deer.name, "Deer");
    ASSERT_EQ(deer.children.size(), 2u);
    EXPECT_EQ(m.nodes[deer.children[0]].name, "Neck");
    EXPECT_EQ(m.nodes[deer.children[1]].name, "Torso");
    // glTF is right-handed: the game's frame mirrors X, so the file's (1, 2, 3) stands at (-1, 2, 3)
    // and the file's quarter turn sending +Z to +X sends it to -X here.
    EXPECT_EQ(deer.translation, glm::vec3(-1, 2, 3));
    // Turning +Z shows the effect of the rotation without depending on the quaternion's sign, as q
    // and -q are the same turn.
    glm::vec3 forward = deer.rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, -1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);

    int head = m.FindNodeByPath("Deer/Neck/Head");
    ASSERT_GE(head, 0);
    EXPECT_EQ(m.NodePath(head), "Deer/Neck/Head");
    // Mirroring leaves scale alone: Neck keeps its 2 on each axis.
    EXPECT_EQ(m.nodes[m.nodes[head].parent].scale, glm::vec3(2.0f));
    EXPECT_EQ(m.meshes[m.nodes[head].mesh].name, "HeadMesh");
    EXPECT_EQ(m.nodes[head].extras["tag"], "Head");
    EXPECT_EQ(m.nodes[head].extras["layer"], 10);
    EXPECT_EQ(m.nodes[head].extras["collider"]["type"], "sphere");
    EXPECT_DOUBLE_EQ(m.nodes[head].extras["collider"]["radius"].get<double>(), 0.25);
    // A node without extras gives null, not an empty object.
    EXPECT_TRUE(deer.extras.is_null());

    // Torso was given as one matrix, so these values show that it is split into translation,
    // rotation and scale. With x = 0 and no turn, mirroring changes nothing here.
    const ModelData::Node& torso = m.nodes[m.FindNodeByPath("Deer/Torso")];
    EXPECT_EQ(torso.translation, glm::vec3(0, 0, 5));
    EXPECT_NEAR(torso.scale.x, 3.0f, 1e-6f);
    EXPECT_NEAR(torso.scale.z, 3.0f, 1e-6f);
    EXPECT_NEAR(torso.rotation.w, 1.0f, 1e-6f);
    // A path must name each level; Head sits below Neck, so leaving Neck out finds nothing and
    // gives -1.
    EXPECT_EQ(m.FindNodeByPath("Deer/Head"), -1);
}

TEST_F(ModelTest, MeshesMergePrimitivesIntoSubmeshes) {
    auto model = cache.LoadModel("models/animals/deer.gltf");
    ASSERT_TRUE(model) << model.error;
    const MeshData& torso = model->meshes[0];
    // Four quad vertices followed by three of the triangle. The other vertex arrays have the same
    // length, since one index reads all of them.
    ASSERT_EQ(torso.positions.size(), 7u);
    ASSERT_EQ(torso.normals.size(), 7u);
    ASSERT_EQ(torso.uvs.size(), 7u);
    ASSERT_EQ(torso.colors.size(), 7u);
    // Mirroring X reverses the winding of every triangle.
    EXPECT_EQ(torso.indices, (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2, 4, 6, 5}));
    // The triangle had no indices: it gets 0 1 2, moved up by the quad's four vertices to 4 5 6,
    // and then turned to 4 6 5 by the mirroring.
    ASSERT_EQ(torso.submeshes.size(), 2u);
    EXPECT_EQ(torso.submeshes[0].indexStart, 0u);
    EXPECT_EQ(torso.submeshes[0].indexCount, 6u);
    EXPECT_EQ(torso.submeshes[0].materialIndex, 0);
    EXPECT_EQ(torso.submeshes[1].indexStart, 6u);
    EXPECT_EQ(torso.submeshes[1].indexCount, 3u);
    EXPECT_EQ(torso.submeshes[1].materialIndex, 1);
    EXPECT_EQ(torso.normals[0], glm::vec3(0, 0, -1));
    EXPECT_EQ(torso.uvs[2], glm::vec2(1, 1));
    // The default is straight up and not worked out from the triangle, which lies in a plane of
    // constant x and whose own normal would point along X.
    EXPECT_EQ(torso.normals[5], glm::vec3(0, 1, 0));  // second primitive has none
    EXPECT_EQ(torso.colors[5], glm::vec4(1.0f));
    // Taken after mirroring: the quad's x from 0 to 1 becomes -1 to 0, and the triangle's -2
    // becomes 2. Bounds from the file's own numbers would run from -2 to 1.
    EXPECT_EQ(torso.bounds.min, glm::vec3(-1, 0, 0));
    EXPECT_EQ(torso.bounds.max, glm::vec3(2, 3, 4));

    const MeshData& head = model->meshes[1];
    EXPECT_EQ(head.colors[0], glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(head.colors[2].a, 0.2f, 1e-6f);  // normalized 51/255
}

TEST_F(ModelTest, MaterialsShareTexturesWithTheCache) {
    auto model = cache.LoadModel("models/animals/deer.gltf");
    ASSERT_TRUE(model) << model.error;
    ASSERT_EQ(model->materials.size(), 2u);
    EXPECT_EQ(model->materials[0].name, "Fur");
    EXPECT_EQ(model->materials[0].baseColor, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(model->materials[0].baseColorTexture, nullptr);
    const ModelData::Material& eye = model->materials[1];
    // The path is stored relative to the content root, with the two upward steps of the file
    // resolved, so it matches the path used to load the texture directly.
    EXPECT_EQ(eye.baseColorTexturePath, "textures/eye.png");
    auto tex = cache.LoadTexture("textures/eye.png");
    ASSERT_TRUE(tex);
    // Equal pointers: the model and a direct load share one decoded picture.
    EXPECT_EQ(eye.baseColorTexture, tex.asset);
}

TEST_F(ModelTest, ClipsKeepKeysTargetsAndInterpolation) {
    auto model = cache.LoadModel("models/animals/deer.gltf");
    ASSERT_TRUE(model) << model.error;
    ASSERT_EQ(model->clips.size(), 2u);
    const AnimationClipData& walk = model->clips[0];
    EXPECT_EQ(walk.name, "Walk");
    // The last key of the longest channel, the translation at 2 seconds; the rotation ends at 1.
    EXPECT_FLOAT_EQ(walk.length, 2.0f);
    ASSERT_EQ(walk.channels.size(), 2u);

    const auto& rot = walk.channels[0];
    // Channels name their node by its path from the root, while the file used a node number.
    EXPECT_EQ(rot.targetPath, "Deer/Neck/Head");
    EXPECT_EQ(rot.property, AnimationClipData::Property::Rotation);
    EXPECT_EQ(rot.interpolation, AnimationClipData::Interpolation::Linear);
    EXPECT_EQ(rot.times, (std::vector<float>{0, 0.5f, 1}));
    ASSERT_EQ(rot.rotations.size(), 3u);
    // Turns about Y run the other way in the mirrored frame.
    EXPECT_NEAR(rot.rotations[1].y, -kHalf, 1e-6f);
    EXPECT_NEAR(rot.rotations[1].w, kHalf, 1e-6f);
    EXPECT_NEAR(rot.rotations[2].y, -1.0f, 1e-6f);
    // A channel fills one of two arrays: rotations for turns, vectors for translation and scale.
    EXPECT_TRUE(rot.vectors.empty());

    const auto& pos = walk.channels[1];
    EXPECT_EQ(pos.targetPath, "Deer");
    EXPECT_EQ(pos.property, AnimationClipData::Property::Translation);
    EXPECT_EQ(pos.interpolation, AnimationClipData::Interpolation::Step);
    // Both keys have their x turned from 1 to -1, in line with Deer's own translation; otherwise
    // the deer would jump sideways when the clip starts.
    EXPECT_EQ(pos.vectors, (std::vector<glm::vec3>{{-1, 2, 3}, {-1, 2, 7}}));

    EXPECT_EQ(model->clips[1].channels[0].property, AnimationClipData::Property::Scale);
    EXPECT_EQ(model->clips[1].channels[0].targetPath, "Deer/Torso");
}

TEST_F(ModelTest, FragmentsNameOneMeshOrClip) {
    // The part after # picks one item of the file.
    auto byMesh = cache.LoadMesh("models/animals/deer.gltf#Torso");
    ASSERT_TRUE(byMesh) << byMesh.error;
    EXPECT_EQ(byMesh->submeshes.size(), 2u);
    auto byNode = cache.LoadMesh("models/animals/deer.gltf#Head");  // node name, mesh is "HeadMesh"
    ASSERT_TRUE(byNode) << byNode.error;
    EXPECT_EQ(byNode->name, "HeadMesh");
    auto clip = cache.LoadAnimationClip("models/animals/deer.gltf#Walk");
    ASSERT_TRUE(clip) << clip.error;
    EXPECT_EQ(clip->channels.size(), 2u);

    // A mesh or clip keeps its model alive, so the cache keeps handing out the same mesh.
    EXPECT_EQ(cache.ReleaseUnreferenced(), 0u);
    EXPECT_EQ(cache.LoadMesh("models/animals/deer.gltf#Torso").asset, byMesh.asset);
    // Two mesh loads, a clip load and a repeated mesh load have still read the model once and its
    // texture once.
    EXPECT_EQ(cache.Stats().decodes, 2u);  // the model and eye.png
    // All three handles have to go, since any one of them would keep the model, and through it the
    // texture, in use.
    byMesh = {};
    byNode = {};
    clip = {};
    EXPECT_EQ(cache.ReleaseUnreferenced(), 2u);  // the model, then the texture only it held

    LogCapture log;
    // A name that matches neither a mesh nor a node, and a path with no name at all, though the
    // file holds two meshes.
    for (const char* bad : {"models/animals/deer.gltf#Tail", "models/animals/deer.gltf"}) {
        auto r = cache.LoadMesh(bad);
        EXPECT_FALSE(r) << bad;
        EXPECT_THAT(r.error, HasSubstr(bad));
    }
    EXPECT_THAT(cache.LoadAnimationClip("models/animals/deer.gltf#Run").error,
                HasSubstr("no clip named 'Run'"));
    // Two failed meshes and one failed clip, one line each. The model itself loads again without
    // error; it is the name that fails.
    EXPECT_EQ(log.Count("error"), 3);
}

// Encodes bytes as standard Base64 for data URIs. Each group of three bytes fills 24 bits, read
// out as four 6-bit characters. A short last group is padded with =: the single byte 0x4D gives
// the values 19 and 16, so the text is TQ==. Empty input gives an empty string.
std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static const char* kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= std::uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += kChars[(v >> 18) & 63];
        out += kChars[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kChars[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kChars[v & 63] : '=';
    }
    return out;
}

TEST_F(ModelTest, EmbeddedImagesDecodeWithTheModel) {
    json j = json::parse(DeerGltf());
    // Replaces the whole image entry, so the external file name is gone and the picture travels
    // inside the JSON.
    j["images"][0] = {{"uri", "data:image/png;base64," + Base64(PngBytes(3, 2))}};
    WriteText(root / "models/embedded.gltf", j.dump());
    auto model = cache.LoadModel("models/embedded.gltf");
    ASSERT_TRUE(model) << model.error;
    const ModelData::Material& eye = model->materials[1];
    // An embedded picture has no file of its own, so the path stays empty while the texture is
    // set.
    EXPECT_TRUE(eye.baseColorTexturePath.empty());
    ASSERT_NE(eye.baseColorTexture, nullptr);
    EXPECT_EQ(eye.baseColorTexture->width, 3);
    EXPECT_EQ(eye.baseColorTexture->pixels[4], 40);  // pixel (1, 0) red

    // Valid Base64 around bytes that are no picture: 0x89 does start a PNG, but the bytes after it
    // do not follow the signature.
    j["images"][0] = {{"uri", "data:image/png;base64," + Base64(std::vector<std::uint8_t>(40, 0x89))}};
    WriteText(root / "models/embedded.gltf", j.dump());
    // The first cache already holds a model under this path and would answer with it; a new cache
    // reads the changed file.
    AssetCache fresh{{root}};
    LogCapture log;
    EXPECT_THAT(fresh.LoadModel("models/embedded.gltf").error, HasSubstr("image 0: not a PNG or JPEG"));
    EXPECT_EQ(log.Count("error"), 1);
}

TEST_F(ModelTest, StripsAndFansBecomeTriangleLists) {
    struct Case {
        int mode;
        std::vector<std::uint32_t> indices;  // from the quad's index list 0 1 2 0 2 3, winding mirrored
    };
    // Six indices make four triangles in either mode. In a strip every second triangle swaps its
    // first two corners to keep its facing, and mirroring then swaps the last two: the second
    // triangle 1 2 0 becomes 2 1 0 and then 2 0 1. A fan keeps index 0 as first corner: 0 2 0
    // becomes 0 0 2. Triangles with a repeated corner are kept, so the count stays predictable.
    const Case cases[] = {
        {TINYGLTF_MODE_TRIANGLE_STRIP, {0, 2, 1, 2, 0, 1, 2, 2, 0, 2, 3, 0}},
        {TINYGLTF_MODE_TRIANGLE_FAN, {0, 2, 1, 0, 0, 2, 0, 2, 0, 0, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        json j = json::parse(DeerGltf());
        // The first primitive of the first mesh is the quad; the plain triangle after it stays as
        // it was.
        j["meshes"][0]["primitives"][0]["mode"] = c.mode;
        WriteText(root / "models/animals/strip.gltf", j.dump());
        AssetCache fresh{{root}};
        auto mesh = fresh.LoadMesh("models/animals/strip.gltf#Torso");
        ASSERT_TRUE(mesh) << mesh.error;
        // Only the first twelve belong to the quad; the triangle's three indices come after them
        // in the same list.
        EXPECT_EQ(std::vector<std::uint32_t>(mesh->indices.begin(), mesh->indices.begin() + 12), c.indices);
        EXPECT_EQ(mesh->submeshes[0].indexCount, 12u);
        // The second submesh has to start after the converted length, 12, and not after the 6
        // indices stored in the file.
        EXPECT_EQ(mesh->submeshes[1].indexStart, 12u);
    }
}

TEST_F(ModelTest, BinaryGltfLoadsTheSame) {
    const std::string glb = DeerGltf(true);
    // Same folder as the text version, because the texture's relative path is resolved from there.
    WriteBytes(root / "models/animals/deer.glb", std::vector<std::uint8_t>(glb.begin(), glb.end()));
    auto model = cache.LoadModel("models/animals/deer.glb");
    ASSERT_TRUE(model) << model.error;
    EXPECT_EQ(model->nodes.size(), 4u);
    // Six indices for the quad and three for the triangle, as in the text form.
    EXPECT_EQ(model->meshes[0].indices.size(), 9u);
}

// Each case breaks the good file in one way; every one must fail with one
// error line naming the file, and none may crash (the asan preset runs these).
TEST_F(ModelTest, DamagedFilesFailWithOneClearError) {
    // The table's functions refer to this string and run later, in the loop, so it has to stay
    // alive and unchanged until the test ends.
    const std::string good = DeerGltf();
    struct Case {
        const char* name;
        std::function<std::string()> make;
        const char* reason;
    };
    // Turns an edit of the JSON into a function that makes the damaged text. The edit is captured
    // by value because the parameter is gone once this returns, and each call parses the good text
    // anew, so edits do not pile up.
    auto edit = [&](std::function<void(json&)> f) {
        return [&good, f] {
            json j = json::parse(good);
            f(j);
            return j.dump();
        };
    };
    // Numbers refer to the order in which the deer was built. The loop case makes Neck, node 1, a
    // child of Head, which is already Neck's own child. The key count case points the three
    // rotation keys at accessor 11, which holds a single time.
    const Case cases[] = {
        {"empty", [] { return std::string(); }, "empty"},
        {"truncated", [&] { return good.substr(0, good.size() / 2); }, ""},
        {"random bytes",
         [] {
             std::string s(512, '\0');
             // Computed and not drawn at random, so a failure comes back the same on the next run.
             for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 7919 + 13) % 251);
             return s;
         },
         ""},
        {"binary header with garbage", [] { return std::string("glTF\x02\0\0\0garbage-binary-header", 28); },
         ""},
        {"a PNG renamed",
         [] {
             auto png = PngBytes(4, 4);
             return std::string(png.begin(), png.end());
         },
         ""},
        {"not glTF JSON", [] { return std::string("{\"hello\": 1}"); }, ""},
        {"bad POSITION accessor index",
         edit([](json& j) { j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 99; }),
         "POSITION accessor 99: index out of range"},
        {"bad indices accessor index",
         edit([](json& j) { j["meshes"][0]["primitives"][0]["indices"] = 1000; }), ""},
        {"index past vertex count", edit([](json& j) { j["accessors"][3]["bufferView"] = 4; }),
         "out of range"},
        {"accessor past buffer view", edit([](json& j) { j["accessors"][0]["count"] = 1000000; }),
         "past the end"},
        {"buffer view past buffer", edit([](json& j) { j["bufferViews"][0]["byteLength"] = 1 << 30; }), ""},
        {"child index", edit([](json& j) { j["nodes"][1]["children"] = {42}; }), "child 42 out of range"},
        // Deep "extras" once recursed through the glTF library without bound.
        {"deep extras", [&] {
             std::string deep = std::string(100000, '[') + std::string(100000, ']');
             // The nested arrays go in just before the last closing brace, as one more top-level
             // entry, so the rest of the document is still the good deer.
             return good.substr(0, good.rfind('}')) + ", \"extras\": " + deep + "}";
         },
         "nests deeper than 256"},
        {"parent loop", edit([](json& j) { j["nodes"][0]["children"] = {1}; }), ""},
        {"node mesh index", edit([](json& j) { j["nodes"][0]["mesh"] = 9; }), "mesh 9 out of range"},
        {"material index", edit([](json& j) { j["meshes"][0]["primitives"][1]["material"] = 5; }),
         "material 5 out of range"},
        {"animation sampler", edit([](json& j) { j["animations"][0]["channels"][0]["sampler"] = 7; }),
         "sampler 7 out of range"},
        {"key count mismatch", edit([](json& j) { j["animations"][0]["samplers"][0]["input"] = 11; }),
         "does not match"},
        {"buffer outside the root", edit([](json& j) {
             // From models/animals, three steps up reach the temp folder, one above the content
             // root.
             j["buffers"][0] = {{"uri", "../../../outside.bin"}, {"byteLength", 16}};
         }),
         "outside the content root"},
        {"missing texture", edit([](json& j) { j["images"][0]["uri"] = "../../textures/none.png"; }),
         "textures/none.png: file not found"},
    };
    // The file exists and has the 16 bytes the JSON asks for, so the failure comes from its place
    // outside the root and not from a missing or short file.
    WriteBytes(dir / "outside.bin", std::vector<std::uint8_t>(16, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(root / "models/animals/bad.gltf", c.make());
        // All cases use one file name, so each takes a cache of its own, whose failure count also
        // starts at zero.
        AssetCache fresh{{root}};
        LogCapture log;
        auto r = fresh.LoadModel("models/animals/bad.gltf");
        EXPECT_FALSE(r);
        EXPECT_THAT(r.error, HasSubstr("models/animals/bad.gltf: "));
        EXPECT_THAT(r.error, HasSubstr(c.reason));
        // Damaged files may put odd bytes into a message; line breaks and other control characters
        // must not get through, or one error could spread over several log lines. The cast matters
        // where char is signed: bytes from 0x80 up would be negative and fail the check.
        for (char ch : r.error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << r.error;
        EXPECT_EQ(log.Count("error"), 1) << log.text();
        EXPECT_GE(fresh.Stats().failures, 1u);
        // Set this variable to read all the messages in one run.
        if (getenv("SHOW_ERRORS")) std::cout << r.error << "\n";
    }
}

// Joints, weights and inverse bind matrices arrive in the game's frame: each joint's inverse bind
// matrix undoes its world pose there, and weights sum to one.
TEST_F(ModelTest, SkinsJointsAndWeightsLoadInTheGameFrame) {
    WriteText(root / "models/arm.gltf", ArmGltf());
    auto r = cache.LoadModel("models/arm.gltf");
    ASSERT_TRUE(r) << r.error;
    const ModelData& m = *r.asset;
    ASSERT_EQ(m.skins.size(), 1u);
    const ModelData::Skin& skin = m.skins[0];
    EXPECT_EQ(skin.name, "Skeleton");
    ASSERT_EQ(skin.joints.size(), 2u);
    EXPECT_EQ(m.nodes[skin.joints[0]].name, "Arm");
    EXPECT_EQ(m.nodes[skin.joints[1]].name, "Elbow");
    const int skinNode = m.FindNode("Skin");
    ASSERT_GE(skinNode, 0);
    EXPECT_EQ(m.nodes[skinNode].skin, 0);
    // A node without a skin holds -1, as 0 is a valid skin number.
    EXPECT_EQ(m.nodes[m.FindNode("Arm")].skin, -1);

    const MeshData& mesh = m.meshes[m.nodes[skinNode].mesh];
    ASSERT_TRUE(mesh.skinned());
    ASSERT_EQ(mesh.joints.size(), 3u);
    ASSERT_EQ(mesh.weights.size(), 3u);
    // Joint numbers stay as they were in the file; mirroring affects positions and matrices.
    EXPECT_EQ(mesh.joints[1], glm::u16vec4(0, 1, 0, 0));
    EXPECT_FLOAT_EQ(mesh.weights[1].x, 0.5f);
    EXPECT_FLOAT_EQ(mesh.weights[1].y, 0.5f);
    EXPECT_EQ(mesh.positions[2], glm::vec3(-2, 0, 0));

    const ModelData::Node& elbow = m.nodes[skin.joints[1]];
    // Elbow's translation alone is its world pose because Arm stands at the origin without turn or
    // scale. If Arm moved, its transform would have to be multiplied in first.
    const glm::mat4 elbowWorld = glm::translate(glm::mat4(1.0f), elbow.translation);
    EXPECT_EQ(elbow.translation, glm::vec3(-1, 0, 0));
    // The file's matrix moves by -1 in x for an elbow at +1. In the game's frame the elbow is at
    // -1, so the matrix must move by +1; if just one of the two were mirrored, the product would
    // be a shift by 2 instead of the identity.
    const glm::mat4 undone = skin.inverseBindMatrices[1] * elbowWorld;
    // glm indexes the column first, then the row; the diagonal should be 1 and the rest 0.
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(undone[c][k], c == k ? 1.0f : 0.0f, 1e-6f);
    // The model's size must count more than this one mesh.
    EXPECT_GT(m.ByteSize(), mesh.ByteSize());
}

TEST_F(ModelTest, DamagedSkinsFailWithOneClearError) {
    const std::string good = ArmGltf();
    // The arm's accessors are positions 0, joints 1, weights 2 and matrices 3. So the matrix case
    // points at three-part positions, and the last case at float weights where joint numbers
    // belong. In the second case the skin keeps one joint while the mesh still refers to joint 1.
    const std::pair<std::function<void(json&)>, const char*> cases[] = {
        {[](json& j) { j["meshes"][0]["primitives"][0]["attributes"].erase("WEIGHTS_0"); }, "must come together"},
        {[](json& j) { j["skins"][0]["joints"] = {0}; }, "mesh joint 1 beyond its skin's 1"},
        {[](json& j) { j["skins"][0]["joints"] = {0, 17}; }, "joint 17 out of range"},
        {[](json& j) { j["nodes"][2]["skin"] = 3; }, "skin 3 out of range"},
        {[](json& j) { j["skins"][0]["inverseBindMatrices"] = 0; }, "one float MAT4 per joint"},
        {[](json& j) { j["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] = 2; }, "JOINTS_0 must be"},
    };
    for (const auto& [edit, reason] : cases) {
        SCOPED_TRACE(reason);
        // Parsed again for every case, so that a file carries one fault and the expected reason
        // can be the only one.
        json j = json::parse(good);
        edit(j);
        WriteText(root / "models/bad_arm.gltf", j.dump());
        AssetCache fresh{{root}};
        LogCapture log;
        auto r = fresh.LoadModel("models/bad_arm.gltf");
        EXPECT_FALSE(r);
        EXPECT_THAT(r.error, HasSubstr(reason));
        EXPECT_EQ(log.Count("error"), 1) << log.text();
    }
}

}  // namespace
}  // namespace platform
