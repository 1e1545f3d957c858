// A kill in the shipped gameplay scene at level 0, played only through the input layer's mouse
// motion, buttons and keys: turn onto the nearest animal's head, raise the scope, fire.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "damage/DamageManager.h"
#include "hud/ScoreManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/LevelFixture.h"
#include "level/brenk_LevelsContoller.h"
#include "platform/anim/Animation.h"
#include "platform/input/AxisBinding.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/FPSController.h"
#include "weapon/GunHanddle.h"
#include "weapon/SmoothFollow.h"
#include "weapon/WeaponTypes.h"
#include "weapon/follow.h"

namespace leveltest {
namespace {

using namespace platform;
namespace fs = std::filesystem;

class KillScene : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        InputSystem::Reset();
        InputSystem::Attach(*engine);
        dir_ = fs::temp_directory_path() / ("wildscope_kill_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        KeyValueStore::SetCurrent(KeyValueStore::Open(dir_));
        game::DamageManager::KilledAnimal = 0;
    }
    void TearDown() override {
        InputSystem::Reset();
        LevelFixture::TearDown();
        Time::Reset();
        fs::remove_all(dir_);
    }

    static Vector3 ZoneCentre(GameObject& zone) {
        if (auto* c = zone.GetComponent<Collider>()) return zone.transform()->TransformPoint(c->LocalCenter());
        return zone.transform()->position();
    }

    // A point of the head zone that the aim ray from `eye` reaches (its centre may hide behind the body).
    static std::optional<Vector3> VisiblePoint(Vector3 eye, GameObject* head) {
        const float r = 0.6f * head->GetComponent<SphereCollider>()->radius * head->transform()->lossyScale().x;
        const Vector3 c = ZoneCentre(*head);
        for (Vector3 offset : {Vector3(0), Vec::up * r, Vec::up * (0.5f * r), Vec::right * r, Vec::left * r}) {
            RayHit hit;
            if (Physics::Raycast(eye, Normalized(c + offset - eye), hit, 2000.f, game::kShotLayerMask) &&
                hit.gameObject == head)
                return c + offset;
        }
        return std::nullopt;
    }

    // The nearest placed animal whose head the player sees.
    static GameObject* NearestHead(Vector3 eye) {
        std::vector<std::pair<float, GameObject*>> heads;
        for (const auto& a : game::brenk_LevelsContoller::instance->Animals)
            if (GameObject* animal = a.get())
                for (auto* z : animal->GetComponentsInChildren<game::AS_BulletHiter>())
                    if (z->gameObject()->CompareTag("Head"))
                        heads.push_back({Distance(eye, ZoneCentre(*z->gameObject())), z->gameObject()});
        std::sort(heads.begin(), heads.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto [d, head] : heads)
            if (VisiblePoint(eye, head)) return head;
        return nullptr;
    }

    // Moves the mouse each frame to keep the view on the (possibly walking) head, as a player
    // tracking a target would, until `done` holds or `frames` pass. A walking animal is led by
    // half the way it goes before the bullet reaches it, so the shot stays on the head.
    template <class Done>
    bool Track(GameObject* head, int frames, Done done) {
        game::FPSController& view = *view_;
        Transform* eye = view.FPSCamera->transform();
        float mouseScale = 0.f;
        for (const auto& b : InputSystem::bindings())
            if (b.name == "Mouse X" && b.type == AxisType::MouseMovement) mouseScale = b.sensitivity;
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            const Vector3 centre = ZoneCentre(*head);
            if (Time::time > lastSeenAt_) headVelocity_ = (centre - lastCentre_) / static_cast<float>(Time::time - lastSeenAt_);
            lastCentre_ = centre;
            lastSeenAt_ = Time::time;
            const float lead = 0.5f * (0.05f + Distance(eye->position(), centre) / 790.f);
            const Vector3 point = VisiblePoint(eye->position(), head).value_or(centre) + headVelocity_ * lead;
            const Vector3 want = Normalized(point - eye->position());
            const Vector3 have = eye->forward();
            // What the view still has to turn, less what it is already easing toward.
            const float yaw = std::remainder(Mathf::Rad2Deg * (std::atan2(want.x, want.z) - std::atan2(have.x, have.z)), 360.f) -
                              (view.rotationXtemp - view.rotationX);
            const float pitch = Mathf::Rad2Deg * (std::asin(want.y) - std::asin(have.y)) - (view.rotationYtemp - view.rotationY);
            const float perCountX = mouseScale * view.sensitivityX * view.sensitivityXMult;
            const float perCountY = mouseScale * view.sensitivityY * view.sensitivityYMult;
            aimError_ = std::max(std::abs(yaw), std::abs(pitch));
            // Half the way each frame: the view's easing would make a full correction overshoot.
            InputSystem::SetMouseDelta(0.5f * Vector2(yaw / perCountX, pitch / perCountY));
            Step(1);
        }
        return done();
    }

    void Click(const std::string& button) {
        InputSystem::PressButton(button);
        Step(1);
        InputSystem::ReleaseButton(button);
        Step(1);
    }

    // What a new run of the game would read from the saved progress.
    int CoinsInANewProcess() {
        KeyValueStore::Current().Flush();
        const pid_t child = ::fork();
        if (child == 0) {
            auto store = KeyValueStore::Open(dir_);
            ::_exit(std::clamp(store->GetInt("Coins"), 0, 255));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::string Shown(GameObject* label) {
        if (!label || !label->activeInHierarchy()) return "(hidden)";
        auto* t = label->GetComponent<Text>();
        return t && t->enabled() ? t->text : "(hidden)";
    }

    // Level 0 of the shipped scene, running, with the player's view and rifle.
    void StartLevel0() {
        game::GlobalScripts::CurrLevelIndex = 0;
        ASSERT_TRUE(LoadScene("brenk_GamePlay"));
        // The objective is typed, then the player taps its OK button.
        Transform* ok = Find("GamePlayUI")->transform()->Find("ObjectivePanel/Window/OkButton");
        ASSERT_TRUE(ok);
        ASSERT_TRUE(StepUntil([&] { return ok->gameObject()->activeInHierarchy(); }, 30.0));
        Step(200);
        auto& ui = UiSystem::Get(*engine);
        ui.SetScreenSize({1280, 720});
        ui.Layout();
        const Rect r = ok->gameObject()->GetComponent<UiRect>()->screenRect();
        InputSystem::BeginTouch(7, {r.x + r.width / 2, r.y + r.height / 2});
        Step(1);
        InputSystem::EndTouch(7);
        Step(30);
        ASSERT_TRUE(game::GlobalScripts::GameStarted) << "the OK button started the level";
        view_ = game::FPSController::instance.get();
        ASSERT_TRUE(view_ && view_->FPSCamera);
        auto* holder = FindObjectOfType<game::GunHanddle>();
        ASSERT_TRUE(holder && holder->CurrentGun);
        gun_ = holder->CurrentGun.get();
    }

    fs::path dir_;
    Vector3 lastCentre_{0.f}, headVelocity_{0.f};
    double lastSeenAt_ = 1e9;
    float aimError_ = 180.f;  // degrees the view is off the head, at the last tracked frame
    game::FPSController* view_ = nullptr;
    game::Gun* gun_ = nullptr;
};

TEST_F(KillScene, AHeadShotAtLevelZeroKillsPaysAndScores) {
    ASSERT_NO_FATAL_FAILURE(StartLevel0());
    game::Gun& gun = *gun_;
    game::FPSController* view = view_;
    GameObject* head = NearestHead(view->FPSCamera->transform()->position());
    ASSERT_TRUE(head) << "no animal's head in sight";
    GameObject* animal = head->transform()->root()->gameObject();
    platform::Ref<GameObject> live(animal);
    platform::Ref<game::DamageManager> health(animal->GetComponent<game::DamageManager>());
    ASSERT_TRUE(health);

    // Onto the head, scope up, zoomed in until the animal fills a good part of it, breath held.
    Track(head, 60, [] { return false; });
    Click("Fire2");
    for (size_t i = 0; i + 1 < gun.ZoomFOVLists.size(); ++i) {
        InputSystem::ScrollWheel(1);
        Track(head, 2, [] { return false; });
    }
    InputSystem::SetKey(KeyCode::LeftShift, true);
    Track(head, 60, [] { return false; });
    ASSERT_TRUE(gun.Zooming);
    GameObject* ui = Find("PlayerRig")->transform()->Find("UI")->gameObject();
    GameObject* zoneLabel = ui->transform()->Find("Zone")->gameObject();
    auto* hud = game::brenk_GamePlay_UI_Handler::instance.get();
    ASSERT_TRUE(hud);
    auto* score = FindObjectOfType<game::ScoreManager>();
    ASSERT_TRUE(score);
    EXPECT_EQ(keys().GetInt("Coins"), 0);

    Vector3 animalAt = animal->transform()->position();
    Quaternion animalRot = animal->transform()->rotation();
    auto notePose = [&] {
        if (live && live->activeSelf()) {
            animalAt = live->transform()->position();
            animalRot = live->transform()->rotation();
        }
    };
    // The animal walks: a shot that misses is followed by another, as a player would.
    float distance = 0.f;
    bool rated = false;
    for (int shot = 0; shot < 4 && !rated; ++shot) {
        SCOPED_TRACE("shot " + std::to_string(shot + 1));
        ASSERT_TRUE(Track(head, 900, [&] {
            return gun.gunState == game::Gun::Ready && gun.simpleAim->color == Color::green() && aimError_ < 0.03f &&
                   Shown(zoneLabel) == "HEAD";
        })) << "the aim indicator never turned green on the head";
        const Vector3 eyeAt = view->FPSCamera->transform()->position();
        const Vector3 aim = VisiblePoint(eyeAt, head).value_or(ZoneCentre(*head));
        distance = Distance(eyeAt, aim);
        // The label measures to the animal's body, the aim to the head's visible point: a metre apart at most.
        const std::string label = Shown(ui->transform()->Find("Distance")->gameObject());
        ASSERT_TRUE(label.size() > 1 && label.back() == 'M') << label;
        EXPECT_NEAR(std::stoi(label), distance, 1.5f) << label;

        // Fire: the follow shot rides the bullet.
        InputSystem::PressButton("Fire1");
        Track(head, 1, [] { return false; });
        InputSystem::ReleaseButton("Fire1");
        ASSERT_TRUE(gun.bullet) << "fired";
        EXPECT_TRUE(game::follow::followChk) << "a follow shot";
        EXPECT_TRUE(gun.followCam && gun.followCam->enabled());
        EXPECT_FALSE(view->FPSCamera->enabled());

        // Most of the way, the camera rides behind the bullet with the animal ahead of it in the picture.
        auto* smooth = gun.followCam->GetComponent<game::SmoothFollow>();
        ASSERT_TRUE(StepUntil(
            [&] {
                notePose();
                return gun.bullet && smooth->enabled() &&
                       Distance(gun.bullet->transform()->position(), eyeAt) > 0.7f * distance;
            },
            60.0));
        auto inFrame = [](Vector3 v) { return v.z > 0.f && std::abs(v.x - 0.5f) < 0.45f && std::abs(v.y - 0.5f) < 0.45f; };
        const Vector3 bulletSeen = gun.followCam->WorldToViewportPoint(gun.bullet->transform()->position());
        const Vector3 animalSeen = gun.followCam->WorldToViewportPoint(ZoneCentre(*head));
        EXPECT_TRUE(inFrame(bulletSeen)) << bulletSeen.x << ", " << bulletSeen.y;
        EXPECT_TRUE(inFrame(animalSeen)) << animalSeen.x << ", " << animalSeen.y;
        EXPECT_GT(animalSeen.z, bulletSeen.z) << "the animal is ahead of the bullet";

        ASSERT_TRUE(StepUntil([&] { notePose(); return hud->hitText->activeSelf() || !gun.bullet; }, 60.0));
        rated = hud->hitText->activeSelf();
        if (!rated) {
            ASSERT_TRUE(StepUntil([&] { return view->FPSCamera->enabled(); }, 60.0));
        }
    }
    ASSERT_TRUE(rated) << "no shot was rated";
    // The brain lies inside the head: a line through the middle of the head strikes it.
    const std::string rating = Shown(hud->hitText.get()).substr(0, Shown(hud->hitText.get()).find("  "));
    const bool brain = rating == "BRAIN SHOT";
    const std::string line = brain ? "BRAIN SHOT  $200" : "HEAD SHOT  $100";
    EXPECT_EQ(Shown(hud->hitText.get()), line);
    EXPECT_EQ(Shown(hud->ScoreText.get()), "(hidden)") << "one kill line, no second label";
    const int paid = brain ? 200 : 100;
    EXPECT_EQ(keys().GetInt("Coins"), paid) << "paid at once";

    ASSERT_TRUE(StepUntil([&] { notePose(); return !live || !live->activeSelf(); }, 60.0)) << "the animal did not die";
    const double killedAt = Time::time;
    EXPECT_EQ(game::DamageManager::KilledAnimal, 1);
    // The kill's distance score joins the same line.
    EXPECT_EQ(Shown(hud->hitText.get()), line + "  " +
                                             std::to_string(static_cast<int>(std::floor(health ? health->distance() : distance))) +
                                             " M  +" + std::to_string(score->Score));
    Step(2);
    EXPECT_EQ(Shown(ui->transform()->Find("Distance")->gameObject()), "(hidden)") << "no second distance beside the line";
    // Its corpse stands where it stood, turned the same way, and falls.
    GameObject* corpse = nullptr;
    for (const auto& go : engine->objects())
        if (go.get() != animal && !go->transform()->parent() && go->activeInHierarchy() &&
            !go->GetComponent<game::DamageManager>() && go->GetComponent<Animation>() &&
            Distance(go->transform()->position(), animalAt) < 0.01f)
            corpse = go.get();
    ASSERT_TRUE(corpse) << "no corpse where the animal was";
    EXPECT_NEAR(Angle(corpse->transform()->rotation(), animalRot), 0.f, 0.05f);
    EXPECT_EQ(corpse->GetComponent<Animation>()->clip, "Death");
    EXPECT_EQ(score->Score, game::ScoreManager::KillPoints(50, health ? health->distance() : distance))
        << "a vital kill's distance score";
    EXPECT_GT(score->Score, 0);

    // Back at the scope; the line goes 2.5 s after the kill completed it.
    ASSERT_TRUE(StepUntil([&] { return !gun.bullet && view->FPSCamera->enabled(); }, 60.0));
    ASSERT_TRUE(StepUntil([&] { return !hud->hitText->activeSelf(); }, 10.0));
    EXPECT_NEAR(Time::time - killedAt, 2.5, 0.05);
    EXPECT_FALSE(hud->ScoreText->activeSelf());
    EXPECT_EQ(CoinsInANewProcess(), paid) << "a new run reads the coins paid";
    InputSystem::SetKey(KeyCode::LeftShift, false);
}

// A desktop mouse turns the shipped view as in PC shooters: a quarter turn for 2000 counts (about
// 6 cm of an 800-dpi mouse), not a twentieth of that.
TEST_F(KillScene, AMouseSwipeTurnsTheViewAtAShootersPace) {
    ASSERT_NO_FATAL_FAILURE(StartLevel0());
    const float before = view_->rotationX;
    for (int i = 0; i < 20; ++i) {
        InputSystem::SetMouseDelta(Vector2(100, 0));
        Step(1);
    }
    Step(120);
    EXPECT_NEAR(view_->rotationX - before, 90.f, 1.f);
}

// The right button raises and lowers the scope; a reload lowers it and the button still works after.
TEST_F(KillScene, TheScopeComesDownForAReloadAndTheRightButtonStillRaisesIt) {
    ASSERT_NO_FATAL_FAILURE(StartLevel0());
    game::Gun& gun = *gun_;
    Camera* rifleCamera = view_->GunView.get();
    ASSERT_TRUE(gun.crossHairOwnUse && rifleCamera);
    auto scoped = [&](bool up) {
        SCOPED_TRACE(up ? "scope up" : "scope down");
        EXPECT_EQ(gun.Zooming, up);
        EXPECT_EQ(gun.crossHairOwnUse->enabled(), up) << "the scope ring";
        EXPECT_EQ(rifleCamera->enabled(), !up) << "the rifle is drawn only outside the scope";
        const float fov = view_->FPSCamera->fieldOfView;
        EXPECT_NEAR(fov, up ? gun.ZoomFOVLists.at(static_cast<size_t>(gun.IndexZoom)) : gun.fovTemp, 0.5f);
    };
    const int modelLayerBit = 1 << 8;
    EXPECT_EQ(view_->FPSCamera->cullingMask & modelLayerBit, 0) << "the world camera never draws the rifle";

    Click("Fire2");
    Step(90);
    scoped(true);
    InputSystem::SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + ('r' - 'a')), true);
    Step(1);
    InputSystem::SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + ('r' - 'a')), false);
    Step(2);
    EXPECT_EQ(gun.gunState, game::Gun::Reloading);
    Step(90);
    scoped(false);
    ASSERT_TRUE(StepUntil([&] { return gun.gunState == game::Gun::Ready; }, 10.0));
    Click("Fire2");
    Step(90);
    scoped(true);
    Click("Fire2");
    Step(90);
    scoped(false);
}

}  // namespace
}  // namespace leveltest
