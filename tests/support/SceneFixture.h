#pragma once
// Test fixture for behaviour tests: a fresh world with a scene manager, an in-memory key-value
// store and a captured log. Build a scene in code or load a fixture file, step frames with a fixed
// real delta, then read objects, logs and keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/KeyValueStore.h"
#include "platform/scene/ContentRoots.h"
#include "platform/scene/SceneData.h"
#include "platform/scene/SceneManager.h"
#include "support/FramesUntil.h"

namespace wildscope::testing {

class SceneFixture : public ::testing::Test {
protected:
    // Folder of this test's fixture files (searched first), then the repo's content, then the build's.
    explicit SceneFixture(std::filesystem::path fixtures = {}) : fixtures_(std::move(fixtures)) {}

    void SetUp() override {
        platform::RegisterCoreTypes();
        std::vector<std::filesystem::path> roots;
        if (!fixtures_.empty()) roots.push_back(fixtures_);
        roots.emplace_back(WILDSCOPE_SOURCE_CONTENT);
        roots.emplace_back(WILDSCOPE_BUILD_CONTENT);
        platform::ContentRoots::Set(roots);
        engine = std::make_unique<platform::Engine>();
        scenes = std::make_unique<platform::SceneManager>(*engine);
        previousStore_ = platform::KeyValueStore::SetCurrent(platform::KeyValueStore::OpenInMemory());
        platform::Random::InitState(1);
    }

    void TearDown() override {
        scenes.reset();
        engine.reset();
        platform::KeyValueStore::SetCurrent(std::move(previousStore_));
    }

    // Runs `frames` frames of `dt` real seconds each.
    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) engine->Frame(dt);
    }
    // Runs frames of `dt` until `seconds` of real time have passed.
    void StepSeconds(double seconds, double dt = 1.0 / 60.0) {
        int frames = static_cast<int>(seconds / dt + 0.5);
        Step(frames, dt);
    }
    // Runs frames until the condition holds or `maxSeconds` of real time pass; true if it held.
    // With waitForThreads, work on other threads (scene loads, file requests) gets a moment of
    // wall time per frame, and a scene read on its thread does not use up the budget.
    template <class Pred>
    bool StepUntil(Pred pred, double maxSeconds, double dt = 1.0 / 60.0, bool waitForThreads = false) {
        return FramesUntil(*engine, pred, maxSeconds, dt, std::chrono::milliseconds(waitForThreads ? 1 : 0),
                           waitForThreads ? scenes.get() : nullptr);
    }

    platform::GameObject* Spawn(const std::string& name, platform::Transform* parent = nullptr) {
        auto* go = platform::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        return go;
    }

    // Loads scenes/<name>.json from the content folders now; false (with the error logged) if refused.
    bool LoadScene(const std::string& name) { return scenes->LoadNow(name); }
    // Reads a scene from JSON text and creates it in the running world.
    std::vector<platform::GameObject*> LoadText(const std::string& text, std::string* error = nullptr) {
        std::string err;
        auto data = platform::SceneData::Parse(text, "test.json", err);
        if (error) *error = err;
        if (!data) return {};
        return data->Instantiate(*engine);
    }

    platform::GameObject* Find(const std::string& name) const { return platform::GameObject::Find(name); }
    platform::KeyValueStore& keys() const { return platform::KeyValueStore::Current(); }

    platform::LogCapture logs;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::SceneManager> scenes;

private:
    std::filesystem::path fixtures_;
    std::unique_ptr<platform::KeyValueStore> previousStore_;
};

}  // namespace wildscope::testing
