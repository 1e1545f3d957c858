#pragma once
// A world with every component type the game's scenes and prefabs name.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameTypes.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GlobalScripts.h"
#include "weapon/WeaponTypes.h"
#include "support/SceneFixture.h"

namespace leveltest {

using nlohmann::json;

class LevelFixture : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        game::RegisterGameTypes();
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
