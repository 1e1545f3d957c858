#pragma once
// The gameplay scene as a player meets it on a 1280x720 screen: the HUD's buttons
// are pressed by touches through the UI pointer path, keys through the input layer.
#include <string>

#include "damage/DamageManager.h"
#include "hud/HudTypes.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/LevelFixture.h"
#include "level/brenk_Game_Controller.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "weapon/bulletRayHit.h"

namespace hudtest {

// The level fixture registers every type the shipped scene names.
class HudFixture : public leveltest::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        game::RegisterHudTypes();
        platform::AudioSystem::Get().Reset();
        Clean();
        platform::InputSystem::Reset();
        platform::InputSystem::Attach(*engine);
        platform::InputSystem::SetScreenSize(1280, 720);
        savedW_ = platform::Screen::width;
        savedH_ = platform::Screen::height;
        platform::Screen::width = 1280;
        platform::Screen::height = 720;
    }
    void TearDown() override {
        LevelFixture::TearDown();
        Clean();
        platform::InputSystem::Reset();
        platform::Screen::width = savedW_;
        platform::Screen::height = savedH_;
    }
    static void Clean() {
        game::GlobalScripts::ResetForTests();
        game::DamageManager::KilledAnimal = 0;
        game::brenk_Game_Controller::Forest = false;
        game::bulletRayHit::lung_s = game::bulletRayHit::Heart_s = game::bulletRayHit::brain_s = false;
        platform::RenderSettings::Reset();
        platform::Time::timeScale = 1.f;
        platform::AudioListener::pause = false;
    }

    // Opens the shipped gameplay scene at `level`; nothing has run but creation.
    bool Open(int level, bool forest) {
        game::GlobalScripts::CurrLevelIndex = level;
        game::brenk_Game_Controller::Forest = forest;
        return LoadScene("brenk_GamePlay") && game::brenk_GamePlay_UI_Handler::instance;
    }
    static game::brenk_GamePlay_UI_Handler& hud() { return *game::brenk_GamePlay_UI_Handler::instance; }

    platform::GameObject* Ui(const std::string& path) {
        // Find skips inactive objects; walk the path from the HUD root instead.
        platform::GameObject* root = Find("GamePlayUI");
        if (!root) return nullptr;
        platform::Transform* t = root->transform()->Find(path);
        EXPECT_TRUE(t) << path;
        return t ? t->gameObject() : nullptr;
    }
    bool Shown(const std::string& path) {
        platform::GameObject* go = Ui(path);
        return go && go->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) {
        platform::GameObject* go = Ui(path);
        auto* t = go ? go->GetComponent<platform::Text>() : nullptr;
        return t ? t->text : "<no label>";
    }

    // A finger down and up on the middle of the control, one frame each.
    void Tap(const std::string& path) {
        platform::GameObject* go = Ui(path);
        ASSERT_TRUE(go && go->activeInHierarchy()) << path << " is not on screen";
        auto& ui = platform::UiSystem::Get(*engine);
        ui.SetScreenSize({1280, 720});
        ui.Layout();
        const platform::Rect r = go->GetComponent<platform::UiRect>()->screenRect();
        const platform::Vector2 mid{r.x + r.width / 2, r.y + r.height / 2};
        platform::InputSystem::BeginTouch(7, mid);
        Step(1);
        platform::InputSystem::EndTouch(7);
        Step(1);
    }
    void PressKey(platform::KeyCode key) {
        platform::InputSystem::SetKey(key, true);
        Step(1);
        platform::InputSystem::SetKey(key, false);
        Step(1);
    }

    // Lets the objective finish typing, then confirms it with OK.
    void TypeAndConfirm() {
        Step(200);
        Tap("ObjectivePanel/Window/OkButton");
    }
    // One animal of the level dies of a body shot through its health holder.
    void Kill() {
        for (auto* animal : platform::GameObject::FindGameObjectsWithTag("Enemy")) {
            auto* health = animal->GetComponent<game::DamageManager>();
            if (!health || health->isDead) continue;
            health->ApplyDamage(health->hp, platform::Vector3(0.f), 50.f, 0);
            return;
        }
        ADD_FAILURE() << "no live animal left to kill";
    }
    void KillTarget() {
        const int n = hud().KillTarget();
        for (int k = 0; k < n; ++k) Kill();
    }

    // The scene a button asked for: the running scene became it, or its load was refused
    // while it is still missing from the content.
    bool Asked(const std::string& scene) {
        return platform::SceneManager::GetActiveScene().name == scene ||
               logs.Count("scene \"" + scene + "\" refused") == 1;
    }

private:
    int savedW_ = 0, savedH_ = 0;
};

}  // namespace hudtest
