// The distance score overlay.
#include <gtest/gtest.h>

#include <limits>

#include "DamageFixture.h"

namespace wildscope::testing {
namespace {

using namespace platform;

TEST(ScorePoints, LongShotsPayMore) {
    struct Case {
        int score;
        float distance;
        int points;
    };
    // The expected values fit the base score times one plus the whole tens of the distance, times
    // a factor that grows with range: 600 gives 50 * 61 * 2 = 6100, 1500 gives 50 * 151 * 5 =
    // 37750, and 1500.5 already takes a factor of 10.
    const Case cases[] = {{10, 120.f, 130},         {50, 600.f, 6100},  {50, 1500.f, 37750}, {50, 1500.5f, 75500},
                          {50, 1000.f, 2 * 50 * 101}, {10, 0.f, 10},      {10, 9.99f, 10},     {10, 350.7f, 360}};
    for (const Case& c : cases) EXPECT_EQ(game::ScoreManager::KillPoints(c.score, c.distance), c.points) << c.distance;
    EXPECT_EQ(game::ScoreManager::KillPoints(std::numeric_limits<int>::max(), 2000.f), std::numeric_limits<int>::max())
        << "saturates instead of wrapping";
}

class ScoreTest : public DamageFixture {};

TEST_F(ScoreTest, AKillShowsForThreeSecondsAndKeepsTheBestDistance) {
    auto* score = Spawn("ScoreOverlay")->AddComponent<game::ScoreManager>();
    Step(1);
    score->AddScore(10, 350.7f);
    EXPECT_EQ(score->Score, 360);
    EXPECT_FLOAT_EQ(score->BestDistance, 350.7f);
    EXPECT_TRUE(score->showing());
    StepSeconds(2.0);
    score->AddScore(10, 120.f);  // a new kill restarts the 3 s
    EXPECT_EQ(score->Score, 490);
    EXPECT_FLOAT_EQ(score->BestDistance, 350.7f) << "a shorter shot is not the best";
    // By now 4.9 s have passed since the first kill but only 2.9 s since the second, so the
    // overlay still shows only if the second kill restarted the timer.
    StepSeconds(2.9);
    EXPECT_TRUE(score->showing());
    StepSeconds(0.2);
    EXPECT_FALSE(score->showing());
}

}  // namespace
}  // namespace wildscope::testing
