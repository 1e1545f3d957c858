// Ten minutes of game time (two under the sanitizers, where a frame costs ten times as much),
// headless, in the shipped gameplay scene: a hunting level and two mission levels. Every animal
// stays on the ground, inside the landscape, finite, and never stays stuck while it wants to
// move. The state changes per kind are printed for the record.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "LevelFixture.h"
#include "level/ObjectiveHandler.h"
#include "platform/ai/AnimalAI.h"
#include "platform/physics/Terrain.h"

namespace {

using platform::AnimalAI;

class WildlifeSoak : public leveltest::LevelFixture, public ::testing::WithParamInterface<int> {};

TEST_P(WildlifeSoak, AnimalsStayOnTheLandAndKeepMoving) {
    const int level = GetParam();
    game::GlobalScripts::CurrLevelIndex = level;
    ASSERT_TRUE(LoadScene("brenk_GamePlay"));
    Step(2);
    platform::Time::timeScale = 1.f;  // as the objective text does
    // A mission's animals come with its objectives, which the objective panel's OK begins.
    if (level > 15) {
        auto* chain = game::ObjectiveHandler::instance.get();
        chain->InitObjeiveMech();
        // Past the checkpoints before the first hunt, as the hunter walking through them would be.
        for (int guard = 0; guard < 4 && chain->current() && chain->current()->type != game::ObjectiveTypes::Kill; ++guard) {
            chain->Progressed();
            Step(90, 1.0 / 30.0);
        }
    }
    // The hunter stands out of the way: this is about the animals.
    if (auto* player = platform::GameObject::FindWithTag("Player")) player->SetActive(false);

    constexpr double kDt = 1.0 / 30.0;
    constexpr int kSeconds = WILDSCOPE_SOAK_SECONDS;
    std::map<std::string, int> changes, animals;
    std::map<const AnimalAI*, std::string> seen;
    int checked = 0;
    float worstStuck = 0.f, worstGround = 0.f;
    for (int s = 0; s < kSeconds; ++s) {
        Step(30, kDt);
        const platform::Terrain* terrain = platform::Terrain::activeTerrain;
        ASSERT_TRUE(terrain);
        for (AnimalAI* a : AnimalAI::Live()) {
            const glm::vec3 p = a->transform()->position();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << a->gameObject()->name();
            const glm::vec3 corner = terrain->transform()->position();
            ASSERT_GE(p.x, corner.x) << a->gameObject()->name();
            ASSERT_GE(p.z, corner.z) << a->gameObject()->name();
            ASSERT_LE(p.x, corner.x + 1200.f) << a->gameObject()->name();
            ASSERT_LE(p.z, corner.z + 1200.f) << a->gameObject()->name();
            const float ground = std::fabs(p.y - terrain->SampleHeight(p));
            worstGround = std::max(worstGround, ground);
            ASSERT_LE(ground, 0.5f) << a->gameObject()->name() << " at " << p.x << ", " << p.z << " after " << s << " s";
            worstStuck = std::max(worstStuck, a->stuckSeconds());
            ASSERT_LT(a->stuckSeconds(), 10.f) << a->gameObject()->name() << " in " << AnimalAI::StateName(a->state());
            seen[a] = a->kind;
            ++checked;
        }
    }
    for (AnimalAI* a : AnimalAI::Live()) {
        changes[a->kind] += a->stateChanges();
        ++animals[a->kind];
    }
    ASSERT_FALSE(animals.empty());
    std::printf("level %d: %d checks, worst ground offset %.2f m, worst stuck %.1f s\n", level, checked, worstGround,
                worstStuck);
    for (const auto& [kind, n] : changes) {
        std::printf("  %-14s %2d animals, %4d state changes\n", kind.c_str(), animals[kind], n);
        EXPECT_GT(n, animals[kind] * kSeconds / 60) << kind << " hardly changes what it does";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, WildlifeSoak, ::testing::Values(0, 16, 20));

}  // namespace
