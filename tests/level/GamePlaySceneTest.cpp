#include "LevelFixture.h"

namespace leveltest {
namespace {

class GamePlayScene : public LevelFixture {};

TEST_F(GamePlayScene, ProbePrefab) {
    json inst = {{"prefab", "prefabs/deer.json"}, {"overrides", json::array({{{"path", ""}, {"component", "Animation"}, {"fields", {{"clips", json::array()}, {"model", {{"asset", "models/animals/deer.gltf"}}}}}}})}};
    json scene = {{"objects", json::array({Object("Holder", json::array(), json::array({inst}))})}};
    Load(scene);
    Step(3);
    auto* d = Find("Deer");
    ASSERT_TRUE(d);
}

}  // namespace
}  // namespace leveltest
