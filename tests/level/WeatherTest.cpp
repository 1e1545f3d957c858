// Weather in the shipped gameplay scene: snow (and the content's rain) fills a box around the
// camera from the first frame, falls with its wind, and stays around the player wherever and
// however high the player goes.
#include "LevelFixture.h"
#include "level/WeatherAnchor.h"
#include "level/brenk_Game_Controller.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace leveltest {
namespace {

using platform::Vector3;

class Weather : public LevelFixture {
protected:
    void TearDown() override {
        game::brenk_Game_Controller::Forest = false;
        LevelFixture::TearDown();
    }
    // Every particle inside the weather's box around the camera.
    static bool AllAroundTheCamera(const game::WeatherAnchor& w, const platform::ParticleSystem& ps) {
        const Vector3 centre = platform::Camera::main()->transform()->position() + w.offset;
        for (const auto& p : ps.liveParticles())
            for (int a = 0; a < 3; ++a)
                if (std::abs(p.position[a] - centre[a]) > w.volume[a] * 0.5f + 1e-3f) return false;
        return true;
    }
};

TEST_F(Weather, FillsTheViewAroundTheCameraFallsWithTheWindAndFollowsThePlayer) {
    for (const char* name : {"Snowfall", "Rain"}) {
        SCOPED_TRACE(name);
        Fresh();
        game::GlobalScripts::CurrLevelIndex = 1;
        game::brenk_Game_Controller::Forest = std::string(name) == "Rain";
        ASSERT_TRUE(LoadScene("brenk_GamePlay"));
        platform::GameObject* weather = Find("EnvironmentController")->transform()->Find(name)->gameObject();
        weather->SetActive(true);  // rain falls in some forest levels; here in every one
        platform::Time::timeScale = 1.f;
        Step(2);
        auto* w = weather->GetComponent<game::WeatherAnchor>();
        auto* ps = weather->GetComponent<platform::ParticleSystem>();
        ASSERT_TRUE(w && ps);
        EXPECT_EQ(ps->particleCount(), ps->maxParticles) << "full from the start, not a column growing down";
        EXPECT_TRUE(AllAroundTheCamera(*w, *ps));
        // Spread through the whole box: each eighth of it holds its share.
        const Vector3 centre = platform::Camera::main()->transform()->position() + w->offset;
        int octants[8] = {};
        for (const auto& p : ps->liveParticles())
            ++octants[(p.position.x > centre.x) + 2 * (p.position.y > centre.y) + 4 * (p.position.z > centre.z)];
        for (int n : octants) EXPECT_GT(n, ps->maxParticles / 8 * 3 / 4);
        // It moves the way the wind blows.
        const Vector3 before = ps->liveParticles()[0].position;
        Step(1, 0.05);
        const Vector3 moved = ps->liveParticles()[0].position - before;
        if (glm::length(moved) < 5.f) {  // not wrapped round this step
            EXPECT_LT(moved.y, 0.f);
            EXPECT_NEAR(moved.x / 0.05f, w->wind.x, 0.2f);
            EXPECT_NEAR(moved.z / 0.05f, w->wind.z, 0.2f);
        }
        // Far along and high up, it is still all around.
        platform::Transform* player = platform::GameObject::FindWithTag("Player")->transform();
        for (Vector3 jump : {Vector3(80.f, 0.f, -60.f), Vector3(0.f, 45.f, 0.f)}) {
            player->SetPosition(player->position() + jump);
            Step(1);
            EXPECT_TRUE(AllAroundTheCamera(*w, *ps)) << jump.x << " " << jump.y << " " << jump.z;
            EXPECT_EQ(ps->particleCount(), ps->maxParticles);
        }
    }
}

// On a follow shot or a kill cam the main camera is off: the weather is around the frontmost
// camera that draws the world to the screen.
TEST_F(Weather, FollowsTheCameraThePlayerLooksThrough) {
    auto camera = [](const char* name, float depth, int mask) {
        auto* c = platform::GameObject::Create(name)->AddComponent<platform::Camera>();
        c->depth = depth;
        c->cullingMask = mask;
        return c;
    };
    auto* view = camera("view", 0.f, -1);
    auto* ride = camera("ride", 3.f, -4097);
    camera("hands", 5.f, 1 << 8);  // the rifle's own layer only
    Step(1);
    EXPECT_EQ(game::WeatherAnchor::Eye(), ride);
    view->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(game::WeatherAnchor::Eye(), view);
}

// Weather draws its flakes from its own generator: the game's next random numbers are the same
// with or without it.
TEST_F(Weather, LeavesTheGamesRandomNumbersAlone) {
    platform::Random::InitState(7);
    const float without = platform::Random::value();
    auto* go = platform::GameObject::Create("weather");
    auto* ps = go->AddComponent<platform::ParticleSystem>();
    ps->maxParticles = 500;
    platform::Random::InitState(7);
    ps->FillBox(Vector3(0.f), Vector3(10.f), Vector3(0.f, -1.f, 0.f), 500, 3u);
    EXPECT_EQ(ps->particleCount(), 500);
    EXPECT_FLOAT_EQ(platform::Random::value(), without);
}

}  // namespace
}  // namespace leveltest
