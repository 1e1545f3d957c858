// The hunt's rules where the parts of a level meet, played in the shipped gameplay scene through
// the input layer and the HUD's buttons: what a shot pays, who sets the world's speed, and how a
// level ends and is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "animals/Enemy.h"
#include "hud/EffectsManager.h"
#include "contentgen/contracts.h"
#include "hud/HudFixture.h"
#include "level/ObjectiveHandler.h"
#include "level/Timer.h"
#include "platform/core/WorldSpeed.h"
#include "platform/physics/Terrain.h"
#include "state/Keys.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/AS_Bullet.h"
#include "weapon/VitalZone.h"
#include "weapon/follow.h"

namespace {

using namespace platform;
using game::GlobalScripts;
namespace C = contentgen::contract;
namespace hunting = wildscope::testing::hunting;

class HuntRules : public hudtest::HudFixture {
protected:
    game::Gun* gun() { return FindObjectOfType<game::GunHanddle>()->CurrentGun.get(); }
    game::FPSController* view() { return game::FPSController::instance.get(); }
    Vector3 eye() { return view()->FPSCamera->transform()->position(); }

    // A level in the forest (0 unless named), its objective confirmed, its own animals out of the way.
    void Play(int level = 0) {
        ASSERT_TRUE(Open(level, true));
        TypeAndConfirm();
        for (auto& a : game::brenk_LevelsContoller::instance->Animals)
            if (a) a->SetActive(false);
        Step(2);
    }

    // The level again in a new world: a level's kills would soon win it.
    void PlayAgain() { PlayAgainAt(0); }
    void PlayAgainAt(int level) {
        Clean();
        Fresh();
        InputSystem::Attach(*engine);
        Play(level);
    }

    // A fresh animal of `kind` standing still `metres` ahead of the hunter, turned by `yaw`.
    GameObject* Place(std::string_view kind, float metres, float yaw) {
        Vector3 ahead = view()->FPSCamera->transform()->forward();
        ahead.y = 0.f;
        Vector3 at = eye() + Normalized(ahead) * metres;
        at.y = Terrain::activeTerrain->SampleHeight(at);
        const std::string scene = std::string(R"({"objects":[{"prefab":")") + C::animalPrefab(kind) +
                                  R"(","name":"target","transform":{"position":[)" + std::to_string(at.x) + "," +
                                  std::to_string(at.y) + "," + std::to_string(at.z) + R"(],"rotation":[0,)" +
                                  std::to_string(yaw) + ",0]}}]}";
        std::string error;
        auto roots = LoadText(scene, &error);
        EXPECT_TRUE(error.empty()) << error;
        if (roots.empty()) return nullptr;
        GrazeInPlace(roots[0]);
        // It stays the animal it is: a calm kind turning aggressive would be another object.
        if (auto* change = roots[0]->GetComponent("ChangeAi")) static_cast<Behaviour*>(change)->SetEnabled(false);
        Step(2);
        return roots[0];
    }

    // The line from the eye through `p` strikes `zone` as the most vital of its animal.
    bool Strikes(GameObject& zone, Vector3 p) {
        auto path = Physics::RaycastAll(eye(), Normalized(p - eye()), 2000.f, game::kShotLayerMask);
        const RayHit* struck = game::VitalZone::Struck(path);
        return struck && struck->gameObject == &zone;
    }
    // A point of `zone`, its centre where it can be, whose line from the eye strikes that zone as
    // the most vital of its animal, with a few centimetres to spare for the bullet's drop.
    bool AimPoint(GameObject& zone, Vector3* out) {
        const Vector3 c = hunting::ZoneCentre(zone);
        float size = 0.1f;
        if (auto* sphere = zone.GetComponent<SphereCollider>()) size = sphere->radius * zone.transform()->lossyScale().x;
        if (auto* box = zone.GetComponent<BoxCollider>()) {
            const Vector3 e = box->size * zone.transform()->lossyScale();
            size = 0.5f * std::min({e.x, e.y, e.z});
        }
        // The body is broad and the lungs fill much of it: its mark keeps further from them.
        const float margin = zone.CompareTag("Body") ? 0.12f : 0.02f;
        for (float f : {0.f, 0.2f, 0.4f, 0.6f, 0.8f}) {
            for (Vector3 dir : {Vec::up, -Vec::up, Vec::right, Vec::left, Vec::forward, -Vec::forward}) {
                const Vector3 p = c + dir * (f * size);
                bool all = Strikes(zone, p);
                for (Vector3 d : {Vec::up, -Vec::up, Vec::right, Vec::left}) all = all && Strikes(zone, p + d * margin);
                if (all) {
                    *out = p;
                    return true;
                }
                if (f == 0.f) break;
            }
        }
        return false;
    }

    // Scopes in with the breath held, turns onto the point and fires when the indicator is green;
    // true once the bullet is on its way.
    bool Shoot(Vector3 point) {
        auto step = [this](int n) { Step(n); };
        game::Gun* g = gun();
        InputSystem::SetKey(KeyCode::LeftShift, true);
        hunting::TurnOnto(*view(), point, step);
        if (!g->Zooming) {
            hunting::Click("Fire2", step);
            Step(60);
        }
        StepUntil([&] { return g->gunState == game::Gun::Ready && Time::time > g->timefire + g->FireRate; }, 10.0);
        hunting::TurnOnto(*view(), point, step);
        Step(2);
        if (g->simpleAim->color != Color::green()) return false;
        hunting::Click("Fire1", step);
        return StepUntil([&] { return bool(g->bullet); }, 5.0);  // it leaves once the camera has swung out
    }
    // A deer placed broadside 22 m ahead, shot at its heart; the deer, its bullet on the way.
    GameObject* ShootHeartOfADeer() {
        GameObject* animal = Place("deer", 22.f, 90.f);
        GameObject* heart = nullptr;
        for (auto* z : animal->GetComponentsInChildren<game::AS_BulletHiter>())
            if (z->gameObject()->CompareTag("Heart")) heart = z->gameObject();
        Vector3 aim{0.f};
        EXPECT_TRUE(heart && AimPoint(*heart, &aim));
        if (!heart || !Shoot(aim)) {
            ADD_FAILURE() << "no shot at the deer's heart";
            return nullptr;
        }
        return animal;
    }
    // The same, and back at the scope once the shot is over.
    bool FireAt(Vector3 point) {
        const bool shot = Shoot(point);
        if (shot) StepUntil([&] { return !gun()->bullet && view()->FPSCamera->enabled(); }, 60.0);
        InputSystem::SetKey(KeyCode::LeftShift, false);
        Step(1);
        return shot;
    }
};

// For every kind, each zone in turn: the rating text, the coins, the damage and the organ flag
// are those of the zone aimed at (the organs lie inside the head and the body).
TEST_F(HuntRules, EveryZoneOfEveryKindPaysWhatItStruck) {
    struct Row {
        const char* tag;
        const char* text;
        const char* score;
        int coins;
        int hpLeft;
        bool brain, heart, lung;
    };
    const Row rows[] = {{"Head", "HEAD SHOT", "$100", 100, 0, false, false, false},
                        {"Brain", "BRAIN SHOT", "$200", 200, 0, true, false, false},
                        {"Heart", "HEART SHOT", "$150", 150, 0, false, true, false},
                        {"Lungs", "LUNGS SHOT", "$150", 150, 0, false, false, true},
                        {"Body", "BODY SHOT", "$50", 50, 20, false, false, false}};
    for (std::string_view kind : C::kAnimalKinds) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind) + " " + row.tag);
            PlayAgain();
            if (HasFatalFailure()) return;
            GameObject* animal = nullptr;
            GameObject* zone = nullptr;
            Vector3 aim{0.f};
            // Broadside first, then the other ways an animal may stand.
            for (float yaw : {90.f, 60.f, 120.f, 30.f, 150.f, 0.f, 180.f, 210.f, 240.f, 270.f, 300.f, 330.f}) {
                animal = Place(kind, 22.f, yaw);
                ASSERT_TRUE(animal);
                zone = nullptr;
                for (auto* z : animal->GetComponentsInChildren<game::AS_BulletHiter>())
                    if (z->gameObject()->CompareTag(row.tag)) zone = z->gameObject();
                ASSERT_TRUE(zone) << "no zone tagged " << row.tag;
                if (AimPoint(*zone, &aim)) break;
                platform::Destroy(animal);
                Step(1);
                animal = nullptr;
            }
            ASSERT_TRUE(animal) << "no way to strike the zone first on the path";
            Ref<GameObject> live(animal);
            auto* health = animal->GetComponent<game::DamageManager>();
            game::bulletRayHit::lung_s = game::bulletRayHit::Heart_s = game::bulletRayHit::brain_s = false;
            const int coins = keys().GetInt("Coins");
            ASSERT_TRUE(FireAt(aim)) << "the indicator stayed off";
            // One kill line: the rating and its coins, then the distance score if it died.
            EXPECT_EQ(TextOf("hitText").rfind(std::string(row.text) + "  " + row.score, 0), 0u) << TextOf("hitText");
            EXPECT_FALSE(Shown("ScoreText"));
            EXPECT_EQ(keys().GetInt("Coins") - coins, row.coins);
            if (row.hpLeft > 0) {
                ASSERT_TRUE(live);
                EXPECT_EQ(health->hp, row.hpLeft);
            } else {
                EXPECT_TRUE(!live || !live->activeSelf()) << "a vital zone kills at once; hp " << (live ? health->hp : -1);
            }
            EXPECT_EQ(game::bulletRayHit::brain_s, row.brain);
            EXPECT_EQ(game::bulletRayHit::Heart_s, row.heart);
            EXPECT_EQ(game::bulletRayHit::lung_s, row.lung);
            if (HasFatalFailure()) return;
        }
    }
}

// A panel holds the world's speed: pause during the kill cam, the clock running out during a
// follow shot, pause during the ride — the scale stays the panel's until it goes.
TEST_F(HuntRules, APanelHoldsTheWorldsSpeedWhateverTheShotAsks) {
    const float paused = game::brenk_GamePlay_UI_Handler::kPausedTimeScale;
    const float failed = game::brenk_GamePlay_UI_Handler::kFailedTimeScale;
    enum class When { Ride, KillCam, TimeOut };
    for (When when : {When::Ride, When::KillCam, When::TimeOut}) {
        SCOPED_TRACE(static_cast<int>(when));
        PlayAgain();
        if (HasFatalFailure()) return;
        GameObject* animal = ShootHeartOfADeer();
        ASSERT_TRUE(animal);
        Ref<GameObject> live(animal);
        if (when == When::Ride) {
            PressKey(KeyCode::Escape);
        } else if (when == When::KillCam) {
            ASSERT_TRUE(StepUntil([&] { return !live || !live->activeSelf(); }, 30.0));
            PressKey(KeyCode::Escape);
        } else {
            game::Timer::timemanager->time = 0.001f;
            ASSERT_TRUE(StepUntil([&] { return Shown("FailedPanel"); }, 10.0));
            ASSERT_TRUE(gun()->bullet) << "the clock ran out during the follow shot";
        }
        const float held = when == When::TimeOut ? failed : paused;
        EXPECT_TRUE(when == When::TimeOut || hud().paused());
        for (int s = 0; s < 8; ++s) {
            StepSeconds(0.5);
            ASSERT_FLOAT_EQ(Time::timeScale, held) << "after " << (s + 1) * 0.5 << " s";
        }
        InputSystem::SetKey(KeyCode::LeftShift, false);
        if (when != When::TimeOut) {
            Tap("PausedPanel/Window/ResumeButton");
            ASSERT_TRUE(StepUntil([&] { return !gun()->bullet && view()->FPSCamera->enabled(); }, 60.0));
            StepSeconds(2.0);
            EXPECT_FLOAT_EQ(Time::timeScale, 1.f) << "the shot is over: play at normal speed";
        }
    }
}

// Every kill-cam style the settings store reaches the gameplay's action camera: the shot's
// bullet is filmed by that preset, and the view comes back to the scope at normal speed.
TEST_F(HuntRules, EveryKillCamStyleFilmsAShotAndHandsBackTheScope) {
    const int styles = 9;
    for (int style = 0; style < styles; ++style) {
        SCOPED_TRACE(style);
        keys().SetInt(game::PrefKeys::KillCamStyle, style);
        PlayAgain();
        if (HasFatalFailure()) return;
        game::AS_ActionCamera* action = game::AS_ActionCamera::instance.get();
        ASSERT_TRUE(action);
        ASSERT_EQ(static_cast<int>(action->ActionPresets.size()), styles) << "the menu's styles and the presets agree";
        ASSERT_EQ(action->PresetIndex, style);
        ASSERT_TRUE(ShootHeartOfADeer());
        auto* flight = gun()->bullet->GetComponent<game::AS_Bullet>();
        ASSERT_TRUE(flight);
        EXPECT_EQ(flight->actionPreset.get(), action->ActionPresets[size_t(style)].get());
        // Every style takes the view at some point of the shot, with the scope's marks put away.
        GameObject* rigUi = view()->transform()->Find("UI")->gameObject();
        bool filmed = false, uiWhileFilming = false;
        ASSERT_TRUE(StepUntil([&] {
            if (action->filming()) {
                filmed = true;
                uiWhileFilming = uiWhileFilming || rigUi->activeSelf();
            }
            return filmed && !gun()->bullet && view()->FPSCamera->enabled() && !action->filming();
        }, 60.0));
        EXPECT_FALSE(uiWhileFilming) << "the HUD's scope marks hide under every preset";
        EXPECT_TRUE(rigUi->activeSelf()) << "and come back after it";
        InputSystem::SetKey(KeyCode::LeftShift, false);
        StepSeconds(3.0);
        EXPECT_TRUE(view()->FPSCamera->enabled());
        EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    }
    keys().SetInt(game::PrefKeys::KillCamStyle, 0);
}

// The wanderers of level 5 walk their route beside the level's own animals: from waypoint to
// waypoint on the ground, stopped by the pause and going on after it. Other levels have none.
TEST_F(HuntRules, WanderersWalkTheirRouteInTheirLevelAndStopUnderThePause) {
    Play(0);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(FindObjectsOfType<game::Enemy>().empty());
    PlayAgainAt(5);
    if (HasFatalFailure()) return;
    const auto walkers = FindObjectsOfType<game::Enemy>();
    ASSERT_EQ(walkers.size(), 2u);
    std::vector<int> reached(walkers.size(), 0), last(walkers.size(), 0);
    for (size_t i = 0; i < walkers.size(); ++i) {
        ASSERT_GE(walkers[i]->Waypoints.size(), 4u);
        last[i] = walkers[i]->waypointIndex();
    }
    float lowest = 1e9f, highest = -1e9f;
    for (int s = 0; s < 90 * 4; ++s) {
        StepSeconds(0.25);
        for (size_t i = 0; i < walkers.size(); ++i) {
            const Vector3 p = walkers[i]->transform()->position();
            const float above = p.y - Terrain::activeTerrain->SampleHeight(p);
            lowest = std::min(lowest, above);
            highest = std::max(highest, above);
            if (walkers[i]->waypointIndex() != last[i]) {
                ++reached[i];
                last[i] = walkers[i]->waypointIndex();
            }
        }
    }
    for (size_t i = 0; i < walkers.size(); ++i) EXPECT_GE(reached[i], 2) << "wanderer " << i << " left its first waypoints behind";
    EXPECT_GT(lowest, -0.3f) << "on the ground, never in it";
    EXPECT_LT(highest, 1.5f);

    // Under the pause they stand; after it they walk on.
    GameObject* radar = Find("HudRadar")->transform()->Find("Radar")->gameObject();
    ASSERT_TRUE(radar->activeSelf());
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(hud().paused());
    EXPECT_FALSE(radar->activeSelf()) << "the pause panel has the radar put away";
    std::vector<Vector3> at;
    for (auto* w : walkers) at.push_back(w->transform()->position());
    StepSeconds(3.0);
    for (size_t i = 0; i < walkers.size(); ++i) EXPECT_LT(Distance(at[i], walkers[i]->transform()->position()), 0.05f);
    Tap("PausedPanel/Window/ResumeButton");
    EXPECT_TRUE(radar->activeSelf());
    StepSeconds(20.0);
    float moved = 0.f;
    for (size_t i = 0; i < walkers.size(); ++i) moved = std::max(moved, Distance(at[i], walkers[i]->transform()->position()));
    EXPECT_GT(moved, 2.f);
}

// A shot into the ground raises the impact pool's dust where it strikes, facing out of the ground;
// a second shot moves the same dust.
TEST_F(HuntRules, AShotIntoTheGroundRaisesThePoolsDustWhereItStrikes) {
    Play();
    if (HasFatalFailure()) return;
    auto* pool = game::EffectsManager::Instance();
    ASSERT_TRUE(pool);
    ParticleSystem* dust = pool->effects[game::EffectsManager::kSceneryImpact].get();
    ASSERT_TRUE(dust);
    EXPECT_FALSE(dust->isPlaying());
    for (float metres : {12.f, 18.f}) {
        Vector3 ahead = view()->FPSCamera->transform()->forward();
        ahead.y = 0.f;
        Vector3 spot = eye() + Normalized(ahead) * metres;
        spot.y = Terrain::activeTerrain->SampleHeight(spot);
        auto step = [this](int n) { Step(n); };
        hunting::TurnOnto(*view(), spot, step);
        StepUntil([&] { return gun()->gunState == game::Gun::Ready && Time::time > gun()->timefire + gun()->FireRate; }, 10.0);
        hunting::TurnOnto(*view(), spot, step);
        hunting::Click("Fire1", step);
        ASSERT_TRUE(StepUntil([&] { return dust->isPlaying() && Distance(dust->transform()->position(), spot) < 1.5f; }, 5.0))
            << "at " << metres << " m";
        EXPECT_GT(dust->transform()->forward().y, 0.5f) << "it rises out of the ground";
        StepUntil([&] { return !gun()->bullet; }, 10.0);
    }
}

// A wanderer is hunted like any animal of its kind: the heart shot is rated and paid, the kill is
// on the level's counter, the kill cam films it, and a restart brings both wanderers back.
TEST_F(HuntRules, AWandererShotInTheHeartIsRatedCountedAndBackAfterARestart) {
    Play(5);
    if (HasFatalFailure()) return;
    const auto walkers = FindObjectsOfType<game::Enemy>();
    ASSERT_EQ(walkers.size(), 2u);
    game::Enemy* stag = walkers[0];
    // It stands broadside ahead for the aim (the walk is the test above).
    stag->SetEnabled(false);
    Vector3 ahead = view()->FPSCamera->transform()->forward();
    ahead.y = 0.f;
    Vector3 at = eye() + Normalized(ahead) * 22.f;
    at.y = Terrain::activeTerrain->SampleHeight(at);
    stag->transform()->SetPosition(at);
    stag->transform()->SetRotation(LookRotation(Vector3(Normalized(ahead).z, 0.f, -Normalized(ahead).x)));
    Step(2);
    GameObject* heart = nullptr;
    for (auto* z : stag->GetComponentsInChildren<game::AS_BulletHiter>())
        if (z->gameObject()->CompareTag("Heart")) heart = z->gameObject();
    Vector3 aim{0.f};
    ASSERT_TRUE(heart && AimPoint(*heart, &aim));
    Ref<GameObject> live(stag->gameObject());
    const int coins = keys().GetInt("Coins");
    bool filmed = false;
    ASSERT_TRUE(Shoot(aim));
    StepUntil([&] {
        if (auto* a = game::AS_ActionCamera::instance.get(); a && a->filming()) filmed = true;
        return filmed && !game::AS_ActionCamera::instance->filming() && !gun()->bullet;
    }, 60.0);
    InputSystem::SetKey(KeyCode::LeftShift, false);
    EXPECT_TRUE(filmed) << "the kill cam looks at the struck wanderer";
    ParticleSystem* blood = game::EffectsManager::Instance()->effects[game::EffectsManager::kAnimalImpact].get();
    EXPECT_LT(Distance(blood->transform()->position(), aim), 0.6f) << "the impact came from the pool, at the heart";
    EXPECT_EQ(TextOf("hitText").rfind("HEART SHOT  $150", 0), 0u) << TextOf("hitText");
    EXPECT_EQ(keys().GetInt("Coins") - coins, 150);
    EXPECT_TRUE(!live || !live->activeSelf());
    EXPECT_EQ(game::DamageManager::KilledAnimal, 1);
    Step(2);
    EXPECT_EQ(TextOf("KillCounter/HuntedAnimal"), "1/" + std::to_string(hud().KillTarget()));

    PressKey(KeyCode::Escape);
    Tap("PausedPanel/Window/RestartButton");
    ASSERT_TRUE(StepUntil([&] { return !hud().isLoading() && Shown("ObjectivePanel"); }, 30.0));
    EXPECT_EQ(game::DamageManager::KilledAnimal, 0);
    EXPECT_EQ(FindObjectsOfType<game::Enemy>().size(), 2u);
}

// Restart while the shot flies: the bullet and the kill it would make stay in the old level.
TEST_F(HuntRules, RestartDuringAFollowShotStartsTheLevelClean) {
    Play();
    if (HasFatalFailure()) return;
    GameObject* animal = Place("deer", 22.f, 90.f);
    GameObject* body = nullptr;
    for (auto* z : animal->GetComponentsInChildren<game::AS_BulletHiter>())
        if (z->gameObject()->CompareTag("Heart")) body = z->gameObject();
    Vector3 aim{0.f};
    ASSERT_TRUE(body && AimPoint(*body, &aim));
    ASSERT_TRUE(Shoot(aim));
    ASSERT_TRUE(gun()->bullet) << "in flight";
    PressKey(KeyCode::Escape);
    Tap("PausedPanel/Window/RestartButton");
    EXPECT_FALSE(FindObjectOfType<game::AS_Bullet>()) << "the shot went with the level";
    ASSERT_TRUE(StepUntil([&] { return !hud().isLoading() && Shown("ObjectivePanel"); }, 30.0));
    EXPECT_EQ(game::DamageManager::KilledAnimal, 0);
    Step(5);
    EXPECT_EQ(TextOf("KillCounter/HuntedAnimal"), "0/" + std::to_string(hud().KillTarget()));
    EXPECT_FALSE(WorldSpeed::Held());
}

// Two kills in one frame that reach the target, and a kill during the good-job reveal, end the
// level once: the story is typed once and the success panel with its buttons follows.
TEST_F(HuntRules, ALevelIsCompletedOnce) {
    Play();
    if (HasFatalFailure()) return;
    for (auto& a : game::brenk_LevelsContoller::instance->Animals)
        if (a) a->SetActive(true);
    const int target = hud().KillTarget();
    for (int k = 0; k <= target; ++k) Kill();  // one more than needed, all in this frame
    StepSeconds(1.0);
    Kill();  // during the reveal
    ASSERT_TRUE(StepUntil([&] { return Shown("SuccessPanel"); }, 60.0));
    EXPECT_FALSE(Shown("GoodJobPanel"));
    EXPECT_EQ(hud().revealed(), static_cast<int>(hud().story.size()));
    Tap("SuccessPanel/Window/HomeButton");
    Step(2);
    EXPECT_TRUE(Asked("brenk_Main_menu"));
}

// The win's success panel comes with its own speed, even when the reveal ends before the win's
// delay has run in a world a camera still slows (the delay is game time, the reveal real time).
TEST_F(HuntRules, TheSuccessPanelHoldsTheWonSpeedUnderASlowCamera) {
    Play();
    if (HasFatalFailure()) return;
    for (auto& a : game::brenk_LevelsContoller::instance->Animals)
        if (a) a->SetActive(true);
    const int unlocked = keys().GetInt("Unlocked");
    KillTarget();
    WorldSpeed::Ask(0.01f);  // a kill cam easing its slow motion
    ASSERT_TRUE(StepUntil([&] { return Shown("SuccessPanel"); }, 30.0));
    EXPECT_FLOAT_EQ(Time::timeScale, game::brenk_GamePlay_UI_Handler::kWonTimeScale);
    EXPECT_EQ(keys().GetInt("Unlocked"), std::max(unlocked, 1)) << "the win is stored with its panel";
    StepSeconds(5.0);
    EXPECT_FLOAT_EQ(Time::timeScale, game::brenk_GamePlay_UI_Handler::kWonTimeScale);
    EXPECT_EQ(keys().GetInt("Unlocked"), std::max(unlocked, 1));
}

// Pause with the button and resume with Esc (and the other way round): the objective's animals
// come back whichever way play resumes.
TEST_F(HuntRules, PauseIsOneOperationWhateverStartsOrEndsIt) {
    // Mission 26's chain begins with its hunt.
    keys().SetInt("Unlocked", 26);
    ASSERT_TRUE(Open(26, true));
    TypeAndConfirm();
    Step(30);
    std::vector<GameObject*> animals = GameObject::FindGameObjectsWithTag("Enemy");
    ASSERT_FALSE(animals.empty());
    std::vector<Ref<GameObject>> enemies(animals.begin(), animals.end());
    auto allActive = [&](bool on) {
        for (auto& e : enemies)
            if (e && e->activeSelf() != on) return false;
        return true;
    };
    Tap("PauseButton");
    EXPECT_TRUE(allActive(false));
    PressKey(KeyCode::Escape);
    EXPECT_TRUE(allActive(true));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(GlobalScripts::GameStarted);
    PressKey(KeyCode::Escape);
    EXPECT_TRUE(allActive(false));
    EXPECT_TRUE(Shown("PausedPanel"));
    Tap("PausedPanel/Window/ResumeButton");
    EXPECT_TRUE(allActive(true));
    EXPECT_FALSE(Shown("PausedPanel"));
}

// A stored "Sound off" holds in a level.
TEST_F(HuntRules, StoredSoundOffHoldsInTheLevel) {
    keys().SetInt("SoundOff", 1);
    AudioListener::pause = true;
    ASSERT_TRUE(Open(0, true));
    EXPECT_TRUE(AudioListener::pause);
    keys().SetInt("SoundOff", 0);
    Fresh();
    ASSERT_TRUE(Open(0, true));
    EXPECT_FALSE(AudioListener::pause);
}

}  // namespace
