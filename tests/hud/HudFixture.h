#pragma once
// The gameplay scene as a player meets it on a 1280x720 screen: the HUD's buttons
// are pressed by touches through the UI pointer path, keys through the input layer.
#include <string>

#include "damage/DamageManager.h"
#include "hud/HudTypes.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/LevelFixture.h"
#include "level/ObjectiveHandler.h"
#include "level/brenk_Game_Controller.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/Hunting.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/bulletRayHit.h"

namespace hudtest {

namespace hunting = wildscope::testing::hunting;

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
    // The level's target killed; a mission's checkpoints and pick-ups between its hunts are
    // passed on the way, as a player reaching them would.
    void KillTarget() { Kill(hud().KillTarget()); }
    void Kill(int n) {
        for (int k = 0; k < n; ++k) {
            for (int guard = 0; guard < 8 && !AnimalLeft(); ++guard) {
                auto* chain = game::ObjectiveHandler::instance.get();
                if (!chain || !chain->current()) break;
                chain->Progressed();
                StepSeconds(2.5);
            }
            Kill();
        }
    }
    static bool AnimalLeft() {
        for (auto* animal : platform::GameObject::FindGameObjectsWithTag("Enemy"))
            if (auto* h = animal->GetComponent<game::DamageManager>(); h && !h->isDead) return true;
        return false;
    }

    // Stops an animal's wandering, so that a test's aim holds.
    static void GrazeInPlace(platform::GameObject* animal) {
        if (!animal) return;
        for (auto* b : animal->GetComponents<platform::Behaviour>())
            if (const std::string& type = b->typeInfo()->name;
                type == "AnimalAI" || type == "NavMeshAgent" || type == "CheckAIWorking")
                b->SetEnabled(false);
    }

    // Hunts the nearest animal in sight as a player would: turn onto its head, scope in with the
    // breath held, fire when the indicator is green, and shoot again while it still stands (it
    // may walk on between shots). Among the level controller's animals unless `among` is given.
    // True once it has died and the view is back at the scope.
    bool ShootNearestAnimal(const std::vector<platform::GameObject*>* among = nullptr) {
        auto step = [this](int n) { Step(n); };
        game::FPSController* view = game::FPSController::instance.get();
        game::Gun* gun = platform::FindObjectOfType<game::GunHanddle>()->CurrentGun.get();
        platform::GameObject* animal = nullptr;
        platform::Vector3 aim{0.f};
        if (!view || !gun || !(among ? hunting::NearestHeadOf(*among, view->FPSCamera->transform()->position(), &animal, &aim)
                                : hunting::NearestHead(view->FPSCamera->transform()->position(), &animal, &aim))) {
            ADD_FAILURE() << "no head in sight";
            return false;
        }
        platform::Ref<platform::GameObject> live(animal);
        auto dead = [&] { return !live || !live->activeSelf(); };
        platform::InputSystem::SetKey(platform::KeyCode::LeftShift, true);
        for (int attempt = 0; attempt < 8 && !dead(); ++attempt) {
            // A held breath runs out: a spent one is let go and drawn again.
            if (view->breathSpent()) {
                platform::InputSystem::SetKey(platform::KeyCode::LeftShift, false);
                Step(1);
                platform::InputSystem::SetKey(platform::KeyCode::LeftShift, true);
            }
            platform::GameObject* head = nullptr;
            for (auto* z : animal->GetComponentsInChildren<game::AS_BulletHiter>())
                if (z->gameObject()->CompareTag("Head")) head = z->gameObject();
            if (head) aim = hunting::ZoneCentre(*head);
            hunting::TurnOnto(*view, aim, step);
            if (!gun->Zooming) {
                hunting::Click("Fire2", step);
                for (size_t i = 0; i + 1 < gun->ZoomFOVLists.size(); ++i) {
                    platform::InputSystem::ScrollWheel(1);
                    Step(2);
                }
                Step(60);
            }
            // A bolt-action rifle fires once it is ready again.
            StepUntil([&] { return gun->gunState == game::Gun::Ready && platform::Time::time > gun->timefire + gun->FireRate; },
                      10.0);
            hunting::TurnOnto(*view, aim, step);
            Step(2);
            if (gun->simpleAim->color != platform::Color::green()) continue;
            hunting::Click("Fire1", step);
            StepUntil([&] { return dead() || (!gun->bullet && view->FPSCamera->enabled()); }, 60.0);
        }
        const bool died = StepUntil(dead, 5.0);
        StepUntil([&] { return !gun->bullet && view->FPSCamera->enabled(); }, 60.0);
        platform::InputSystem::SetKey(platform::KeyCode::LeftShift, false);
        Step(1);
        return died;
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
