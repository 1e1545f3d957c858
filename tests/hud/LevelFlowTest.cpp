// Whole levels in the shipped gameplay scene, played through touches on the HUD and
// keys of the input layer: objective, clock, pause, win, unlock, fail and restart,
// and the two environments' dressing.
#include "HudFixture.h"
#include "hud/TypingText.h"
#include "level/Timer.h"
#include "platform/input/Cursor.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/TypeRegistry.h"

namespace hudtest {
namespace {

using game::GlobalScripts;
using game::Timer;
using platform::Time;

// Plays the shipped scene frame by frame and checks what the HUD shows against the game's static
// state and the saved keys. Each test opens a level first, then gets past the objective, because
// the clock runs only after OK. Kill count, time scale and keys outlive a scene, so a test that
// opens a second level has to put back what the first one changed.
class LevelFlow : public HudFixture {
protected:
    // Looks the timer up on each call, so after a reload it reads the new scene's clock. A level
    // must be open, since the pointer is not checked.
    float ClockLeft() { return Timer::timemanager->time; }

    int Key(const char* k) { return keys().GetInt(k); }
};

TEST_F(LevelFlow, ForestLevelZeroFromObjectiveToUnlock) {
    ASSERT_TRUE(Open(0, true));
    EXPECT_EQ(logs.ErrorCount(), 0u);
    EXPECT_FLOAT_EQ(Time::timeScale, Timer::kFrozenTimeScale);  // frozen until the objective

    Step(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);  // the objective set the world moving
    EXPECT_TRUE(Shown("ObjectivePanel"));
    EXPECT_EQ(TextOf("ObjectivePanel/Window/ObjectiveText"), "K");
    const std::string objective = *game::TypingText::Objective(0, hud().kills[0], 120);
    // One character appears per frame and the first already stands, so this is one step more than
    // needed; the spare step must change nothing.
    Step(static_cast<int>(objective.size()));
    EXPECT_EQ(TextOf("ObjectivePanel/Window/ObjectiveText"), objective);
    EXPECT_FLOAT_EQ(ClockLeft(), 120.f);  // the clock waits for OK
    EXPECT_TRUE(platform::Cursor::visible);

    Tap("ObjectivePanel/Window/OkButton");
    EXPECT_FALSE(Shown("ObjectivePanel"));
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_EQ(platform::Cursor::lockState, platform::CursorLockMode::Locked);
    StepSeconds(1.0);
    EXPECT_NEAR(ClockLeft(), 119.f, 0.1f);
    EXPECT_EQ(Find("LevelCanvas/TimerText")->GetComponent<platform::Text>()->text, "1:59");
    const int target = hud().kills[0];
    const std::string of = "/" + std::to_string(target);
    EXPECT_EQ(TextOf("KillCounter/HuntedAnimal"), "0" + of);

    // The hunt, through the mouse, the buttons and the breath key; the animals graze in place.
    for (const auto& a : game::brenk_LevelsContoller::instance->Animals) GrazeInPlace(a.get());
    // Stops one short of the target, so that the win panel can be checked as absent before the
    // shot that should raise it.
    for (int k = 1; k < target; ++k) {
        ASSERT_TRUE(ShootNearestAnimal()) << "shot " << k;
        EXPECT_EQ(TextOf("KillCounter/HuntedAnimal"), std::to_string(k) + of);
    }
    EXPECT_FALSE(Shown("GoodJobPanel"));
    ASSERT_TRUE(ShootNearestAnimal()) << "the last shot";
    EXPECT_EQ(game::DamageManager::KilledAnimal, target);
    ASSERT_TRUE(Shown("GoodJobPanel"));
    EXPECT_TRUE(GlobalScripts::timeOver);
    const double wonAt = Time::time;
    const float stopped = ClockLeft();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ClockLeft(), stopped);  // stopped for good
    const std::string story = hud().story;
    const std::string partial = TextOf("GoodJobPanel/Window/GoodJobText");
    // Half a second has to land inside the reveal, with more than one letter shown but not yet the
    // whole story.
    EXPECT_GT(partial.size(), 1u);
    EXPECT_LT(partial.size(), story.size());
    EXPECT_EQ(story.compare(0, partial.size(), partial), 0);  // revealed in order
    EXPECT_EQ(Key("Unlocked"), 0);

    // 3 s of game time after the win (the follow shot's slow motion stretches them).
    ASSERT_TRUE(StepUntil([] { return Time::timeScale == 0.001f; }, 20.0));
    // The wait ends once the scale is 0.001, and from there game time hardly moves, so the
    // difference still gives the delay.
    EXPECT_NEAR(Time::time - wonAt, 3.0, 0.05);
    EXPECT_EQ(Key("Unlocked"), 1);
    EXPECT_EQ(Key("Unlocked1"), 0);
    EXPECT_EQ(Key("Pressed"), 1);
    EXPECT_EQ(logs.Count("unlocked level1"), 1u);

    // The reveal counts real time, so it ends although the world nearly stopped.
    ASSERT_TRUE(StepUntil([&] { return Shown("SuccessPanel"); }, 10.0));
    EXPECT_FALSE(Shown("GoodJobPanel"));
    EXPECT_EQ(hud().revealed(), static_cast<int>(story.size()));

    Tap("SuccessPanel/Window/NextButton");
    // Next moves the level on and resets what the following scene would otherwise inherit: the
    // kill count and the near-zero time scale.
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
    EXPECT_EQ(game::DamageManager::KilledAnimal, 0);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(Asked("brenk_LevelSelections"));
    // Either outcome of the request is accepted: if the level list did load, the active scene has
    // another name and this screen is gone.
    if (platform::SceneManager::GetActiveScene().name == "brenk_GamePlay") {
        // Still missing: one clear line, and the player keeps a working screen.
        EXPECT_EQ(logs.ErrorCount(), 1u);
        EXPECT_TRUE(Shown("SuccessPanel"));
        Tap("SuccessPanel/Window/HomeButton");
        EXPECT_TRUE(Asked("brenk_Main_menu"));
    }
}

TEST_F(LevelFlow, RunningOutOfTimeFailsAndRestartReloadsTheLevelDressedTheSame) {
    ASSERT_TRUE(Open(0, true));
    TypeAndConfirm();
    // Shortens the wait: with 1 s left, 1.2 s of play runs the clock out with 0.2 s to spare.
    Timer::timemanager->time = 1.f;
    StepSeconds(1.2);
    EXPECT_TRUE(Shown("FailedPanel"));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
    EXPECT_TRUE(platform::Cursor::visible);

    // Kept only as an address to compare: a different handler means the scene was loaded again. Do
    // not dereference it after the reload.
    const auto* before = &hud();
    Tap("FailedPanel/Window/RestartButton");
    EXPECT_FALSE(Shown("FailedPanel"));
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    StepSeconds(4.0);
    // Half full after 4 s puts the whole bar at about 8 s, so the 6 s limit below leaves some 2 s
    // to spare.
    EXPECT_NEAR(Ui("LoadingPanel/BarBack/BarFill")->GetComponent<platform::Image>()->fillAmount, 0.5f, 0.05f);
    ASSERT_TRUE(StepUntil([&] { return game::brenk_GamePlay_UI_Handler::instance.get() != before; }, 6.0));
    EXPECT_EQ(logs.ErrorCount(), 0u);
    // The forest's fog, lake and rain again: the chosen environment has to survive the reload.
    EXPECT_FLOAT_EQ(platform::RenderSettings::fogDensity, 0.005f);
    EXPECT_TRUE(Find("Environment/LakeWater"));
    EXPECT_TRUE(Find("EnvironmentController/Rain"));
    Step(1);
    EXPECT_TRUE(Shown("ObjectivePanel"));
    EXPECT_FALSE(Shown("FailedPanel"));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_FLOAT_EQ(ClockLeft(), 120.f);
}

TEST_F(LevelFlow, PauseStopsTheClockAndResumeRestoresIt) {
    ASSERT_TRUE(Open(0, true));
    TypeAndConfirm();
    StepSeconds(1.0);

    // Esc pauses and frees the cursor; the panel's button resumes.
    PressKey(platform::KeyCode::Escape);
    EXPECT_TRUE(Shown("PausedPanel"));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    EXPECT_TRUE(platform::Cursor::visible);
    EXPECT_EQ(platform::Cursor::lockState, platform::CursorLockMode::None);
    const float paused = ClockLeft();
    StepSeconds(2.0);
    // Slowed time alone would not pass: 2 s at 0.001 still takes 0.002 s off, more than a float
    // comparison near 119 forgives. The clock itself has to stop.
    EXPECT_FLOAT_EQ(ClockLeft(), paused);
    Tap("PausedPanel/Window/ResumeButton");
    EXPECT_FALSE(Shown("PausedPanel"));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    StepSeconds(1.0);
    EXPECT_NEAR(ClockLeft(), paused - 1.f, 0.1f);

    // The on-screen pause button, then Esc to resume.
    Tap("PauseButton");
    EXPECT_TRUE(Shown("PausedPanel"));
    EXPECT_FALSE(GlobalScripts::GameStarted);
    PressKey(platform::KeyCode::Escape);
    EXPECT_FALSE(Shown("PausedPanel"));
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
}

TEST_F(LevelFlow, EachEnvironmentIsDressedFullyAndWinningRaisesOnlyItsProgress) {
    struct Case {
        bool forest;
        int level;
        float density;
        int grey;  // fog colour, red component in 8 bits
        const char* sky;
        const char* scope;
        const char* prefix;
        bool thermal;
        const char* raised;
        const char* untouched;
    };
    const Case cases[] = {
        {false, 5, 0.013f, 152, "materials/sky_snow.json", "sky/scope_snow", "materials/snow_", false, "Unlocked1",
         "Unlocked"},
        {true, 13, 0.005f, 63, "materials/sky_forest.json", "sky/scope_forest", "materials/forest_", true, "Unlocked",
         "Unlocked1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        platform::AudioListener::pause = true;  // as the level list leaves it
        ASSERT_TRUE(Open(c.level, c.forest));
        EXPECT_FALSE(platform::AudioListener::pause);
        EXPECT_TRUE(platform::RenderSettings::fog);
        EXPECT_FLOAT_EQ(platform::RenderSettings::fogDensity, c.density);
        // 152 / 255 is about 0.596 and 63 / 255 about 0.247; only the red component is compared.
        EXPECT_NEAR(platform::RenderSettings::fogColor.r, c.grey / 255.f, 1e-6);
        EXPECT_EQ(platform::RenderSettings::skybox.path, c.sky);
        // The double negation turns the found pointer into a bool, so each of these lines checks
        // presence in one environment and absence in the other.
        EXPECT_EQ(!!Find("EnvironmentController/Snowfall"), !c.forest);
        EXPECT_EQ(!!Find("EnvironmentController/SnowSound"), !c.forest);
        EXPECT_EQ(!!Find("Environment/LakeWater"), c.forest);
        EXPECT_EQ(!!Find("EnvironmentController/Rain"), c.forest);
        EXPECT_EQ(!!Find("EnvironmentController/ForestSound"), c.forest);
        EXPECT_EQ(!!Find("EnvironmentController/ForestTrees"), c.forest);

        // The lens of the rifle the player holds reflects the environment's map.
        platform::Transform* lens = Find("Gun0")->transform()->Find("Rifle0/Model/Scope/Lens");
        ASSERT_TRUE(lens);
        const auto& lensMat = lens->gameObject()->GetComponent<platform::MeshRenderer>()->materials.at(0);
        EXPECT_EQ(lensMat->cubemaps.at("_Cube").path, c.scope);
        // The path can be right while the map failed to load, so the loaded cubemap is checked as
        // well.
        EXPECT_TRUE(lensMat->cubemaps.at("_Cube").cubemap);

        auto* dress = game::brenk_Game_Controller::instance.get();
        for (int g = 0; g < game::brenk_Game_Controller::kGroups; ++g) {
            SCOPED_TRACE(g);
            std::vector<const std::vector<platform::Asset<platform::MaterialData>>*> worn;
            for (const auto& r : dress->Group(g)) worn.push_back(&r->materials);
            // Instanced vegetation under the group's root is dressed too.
            if (static_cast<size_t>(g) < dress->MeshGroupRoots.size() && dress->MeshGroupRoots[g])
                for (auto* r : dress->MeshGroupRoots[g]->GetComponentsInChildren<platform::InstancedMeshRenderer>(true))
                    worn.push_back(&r->materials);
            // Without this an empty group would pass, since the loop below would have nothing to
            // check.
            ASSERT_FALSE(worn.empty());
            // A search from position 0 can match only at the start, so a result of 0 means the
            // path begins with the prefix. Only the first material of each renderer is looked at.
            for (const auto* m : worn) EXPECT_EQ(m->at(0).path.rfind(c.prefix, 0), 0u) << m->at(0).path;
        }
        Step(1);
        EXPECT_EQ(!!Find("LevelCanvas/InfraredBtn"), c.thermal);

        TypeAndConfirm();
        KillTarget();
        StepSeconds(3.1);
        EXPECT_EQ(Key(c.raised), 1);
        EXPECT_EQ(Key(c.untouched), 0);
        // The snow case raises Unlocked1, which the forest case expects to be 0, so the key goes
        // back before the next round.
        keys().SetInt(c.raised, 0);
        Clean();
        logs.Clear();
    }
}

}  // namespace
}  // namespace hudtest
