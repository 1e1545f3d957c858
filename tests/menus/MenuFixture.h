#pragma once
// The shipped menu scenes, headless, driven like a player: the mouse through the input layer and
// the UI pointer path, or keys through the input layer.
#include <string>

#include "level/LevelFixture.h"
#include "level/brenk_Game_Controller.h"
#include "menus/Guns_Selection.h"
#include "menus/SettingPanel.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "state/Keys.h"

namespace menutest {

using platform::GameObject;
using platform::InputSystem;
using platform::KeyCode;

class MenuFixture : public leveltest::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        ResetStatics();
        std::string error;
        ASSERT_TRUE(scenes->LoadBuildList(error)) << error;
        InputSystem::Reset();
        InputSystem::Attach(*engine);
        InputSystem::SetScreenSize(1280, 720);
        platform::UiSystem::Get(*engine).SetScreenSize({1280.f, 720.f});
    }
    void TearDown() override {
        LevelFixture::TearDown();
        InputSystem::Reset();
        ResetStatics();
    }
    static void ResetStatics() {
        game::SettingPanel::ResetForTests();
        game::Guns_Selection::g_no = 0;
        game::brenk_Game_Controller::Forest = true;
        platform::AudioListener::pause = false;
        platform::QualitySettings::SetQualityLevel(3);
    }

    // An object by its path from a scene root, active or not.
    GameObject* Get(const std::string& path) const {
        const auto slash = path.find('/');
        GameObject* root = platform::GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        platform::Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    bool Shown(const std::string& path) const {
        GameObject* go = Get(path);
        return go && go->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) const {
        GameObject* go = Get(path);
        auto* t = go ? go->GetComponent<platform::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    std::string SceneName() const { return platform::SceneManager::GetActiveScene().name; }

    // Opens a shipped scene the way the game does (a load at the end of a frame).
    void Open(const std::string& scene) {
        platform::SceneManager::LoadScene(scene);
        Step(2);
        ASSERT_EQ(SceneName(), scene);
    }
    // A left click at the centre of the control, as the mouse makes it. Fails if something else
    // (a dialog, another panel) would take the click.
    void Click(const std::string& path) {
        GameObject* go = Get(path);
        ASSERT_TRUE(go && go->activeInHierarchy()) << path << " is not on screen";
        auto* r = go->GetComponent<platform::UiRect>();
        ASSERT_TRUE(r) << path;
        auto& ui = platform::UiSystem::Get(*engine);
        ui.Layout();
        const platform::Rect b = r->screenRect();
        const platform::Vector2 at{b.x + b.width * 0.5f, b.y + b.height * 0.5f};
        GameObject* hit = ui.Raycast(at);
        ASSERT_TRUE(hit && (hit == go || hit->transform()->IsChildOf(*go->transform())))
            << path << " is covered by " << (hit ? hit->name() : "nothing");
        InputSystem::SetMousePosition(at);
        Step(1);
        InputSystem::SetKey(KeyCode::Mouse0, true);
        Step(1);
        InputSystem::SetKey(KeyCode::Mouse0, false);
        Step(2);
    }
    // The same with a finger (in a level the mouse button also fires the rifle).
    void Tap(const std::string& path) {
        GameObject* go = Get(path);
        ASSERT_TRUE(go && go->activeInHierarchy()) << path << " is not on screen";
        auto& ui = platform::UiSystem::Get(*engine);
        ui.Layout();
        const platform::Rect b = go->GetComponent<platform::UiRect>()->screenRect();
        InputSystem::BeginTouch(7, {b.x + b.width * 0.5f, b.y + b.height * 0.5f});
        Step(1);
        InputSystem::EndTouch(7);
        Step(2);
    }
    void Key(KeyCode key) {
        InputSystem::SetKey(key, true);
        Step(1);
        InputSystem::SetKey(key, false);
        Step(1);
    }
    // Real time for the menus' slide-in animations.
    void Settle() { StepSeconds(0.7); }
    // The gameplay load behind the loading panel; true once the gameplay scene is up.
    bool WaitForGamePlay() {
        return StepUntil([&] { return SceneName() == "brenk_GamePlay"; }, 40.0, 1.0 / 60.0, true);
    }
    GameObject* Focused() const {
        auto* f = platform::UiSystem::Get(*engine).focused();
        return f ? f->gameObject() : nullptr;
    }
};

}  // namespace menutest
