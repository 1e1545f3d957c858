#pragma once
// A world with the level components, the engine types the animal prefabs use,
// and small stand-ins for the HUD widgets the level code writes to.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/LevelTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/assets/SceneAssetLoaders.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSettings.h"
#include "state/GlobalScripts.h"
#include "support/SceneFixture.h"

namespace leveltest {

using nlohmann::json;

// Widget stand-ins: the level code only sees their fields.
struct TestLabel : platform::Behaviour {
    std::string text;
    platform::Color color{1, 1, 1, 1};
    static void Reflect(platform::TypeBuilder<TestLabel>& t) {
        t.field("text", &TestLabel::text).field("color", &TestLabel::color);
    }
};
struct TestButton : platform::Behaviour {
    bool interactable = true;
    static void Reflect(platform::TypeBuilder<TestButton>& t) { t.field("interactable", &TestButton::interactable); }
};
struct TestImage : platform::Behaviour {
    float fillAmount = 0.f;
    static void Reflect(platform::TypeBuilder<TestImage>& t) { t.field("fillAmount", &TestImage::fillAmount); }
};

class LevelFixture : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        game::RegisterLevelTypes();
        platform::RegisterPhysicsTypes();
        platform::RegisterAnimTypes();
        platform::RegisterAudioTypes();
        platform::RegisterAssetLoaders();
        platform::RegisterType<TestLabel, platform::Behaviour>("TestLabel");
        platform::RegisterType<TestButton, platform::Behaviour>("TestButton");
        platform::RegisterType<TestImage, platform::Behaviour>("TestImage");
        game::GlobalScripts::ResetForTests();
        platform::RenderSettings::Reset();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        game::GlobalScripts::ResetForTests();
        platform::RenderSettings::Reset();
    }

    // A new world for the next case of a table (same store, fresh statics and log).
    void Fresh() {
        scenes.reset();
        engine.reset();
        engine = std::make_unique<platform::Engine>();
        scenes = std::make_unique<platform::SceneManager>(*engine);
        game::GlobalScripts::ResetForTests();
        platform::RenderSettings::Reset();
        platform::Random::InitState(1);
        logs.Clear();
    }

    // Loads a scene built in code; fails the test with the loader's message when refused.
    std::vector<platform::GameObject*> Load(const json& scene) {
        std::string error;
        auto roots = LoadText(scene.dump(), &error);
        EXPECT_TRUE(error.empty()) << error;
        return roots;
    }
};

inline json Object(const std::string& name, json components = json::array(), json children = json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}
inline json Comp(const std::string& type, json fields = json::object(), bool enabled = true) {
    return {{"type", type}, {"enabled", enabled}, {"fields", std::move(fields)}};
}
inline json Inactive(json object) {
    object["active"] = false;
    return object;
}
inline json Ref(const std::string& path) { return {{"ref", path}}; }
inline json At(json object, float x, float y, float z) {
    object["transform"] = {{"position", {x, y, z}}};
    return object;
}

}  // namespace leveltest
