/*
 * Checks how animals respond to sounds, sight and wounds in small scenes written as JSON text.
 * Load joins a flat navmesh, a tagged player that counts damage, and the animals that Animal or
 * Herd render as text. The tests then announce noises, send ApplyDamage or move the player, step
 * the world, and read back state, health and position. The component types have to be registered
 * before Load, because the scene text refers to them by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ai/AiTypes.h"
#include "platform/ai/AnimalAI.h"
#include "platform/ai/AnimalNoise.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Terrain.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

// Stands in for the player's health: counts what the animals deal.
class DamageProbe : public Behaviour {
public:
    float taken = 0.0f;
    int hits = 0;
    // Game time of each hit, in order, so that the gap between two bites can be measured.
    std::vector<double> at;
    void DamagePlayer(float d) {
        taken += d;
        ++hits;
        at.push_back(Time::time);
    }
    // Publishes the method under its name. Nothing here calls it directly; the bites have to reach
    // it by that name.
    static void Reflect(TypeBuilder<DamageProbe>& t) { t.method("DamagePlayer", &DamageProbe::DamagePlayer); }
};

// Distance over the ground, leaving height out, so that a body's offset above the navmesh does not
// count.
float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

class AnimalAITest : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterAiTypes();
        RegisterType<DamageProbe, Behaviour>("DamageProbe");
    }

    // 240 m of flat ground centred on the origin, the player at `player` and the given animals.
    void Load(const std::string& animals, glm::vec3 player = {0, 0, -100}) {
        // The surface's position is its corner: starting at -120 with a size of 240 it reaches to
        // 120 on both axes. The animals' text is pasted right behind the player object, inside the
        // same list.
        const std::string text = R"({"objects": [
            {"name": "ground", "transform": {"position": [-120, 0, -120]},
             "components": [{"type": "NavMeshSurface", "fields": {"size": [240, 0, 240]}}]},
            {"name": "player", "tag": "Player", "transform": {"position": [)" +
                                 std::to_string(player.x) + "," + std::to_string(player.y) + "," +
                                 std::to_string(player.z) + R"(]},
             "components": [{"type": "DamageProbe"}]})" +
                                 animals + "]}";
        std::string error;
        // An empty result counts as a failed load, and the loader's own message goes into the
        // failure.
        ASSERT_FALSE(LoadText(text, &error).empty()) << error;
    }

    // Renders one object with a leading comma, since Load appends it after the player. The height
    // is written as 0 whatever at.y holds, fields must be a complete JSON object, and yaw is in
    // degrees: 0 faces +z, 180 faces -z.
    static std::string Animal(const std::string& name, glm::vec3 at, const std::string& fields, float yaw = 0) {
        return R"(,{"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(at.x) + ",0," +
               std::to_string(at.z) + R"(], "rotation": [0, )" + std::to_string(yaw) + R"(, 0]},
             "components": [{"type": "NavMeshAgent", "fields": {"radius": 0.4}},
                            {"type": "AnimalAI", "fields": )" +
               fields + "}]}";
    }
    // Rows of three, 3 m apart, with centre as the first animal's place rather than the middle.
    // Index 4 gives column 1 and row 1, so deer4 stands at centre + (3, 0, 3).
    static std::string Herd(int n, glm::vec3 centre, const std::string& fields) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += Animal("deer" + std::to_string(i), centre + glm::vec3(float(i % 3) * 3.0f, 0, float(i / 3) * 3.0f),
                        fields);
        return s;
    }
    AnimalAI* Ai(const std::string& name) { return Find(name)->GetComponent<AnimalAI>(); }
    DamageProbe* Probe() { return Find("player")->GetComponent<DamageProbe>(); }
};

const char* kCalmHerd = R"({"kind": "deer", "temper": "calm", "herd": true, "runSpeed": 8})";

TEST_F(AnimalAITest, CalmHerdFleesAwayFromAHeardShot) {
    Load(Herd(5, {0, 0, 0}, kCalmHerd));
    Step(30);
    std::vector<glm::vec3> before;
    for (int i = 0; i < 5; ++i) before.push_back(Find("deer" + std::to_string(i))->transform()->position());
    // The shot lies on the -x side of the herd, so fleeing from it means gaining x.
    const glm::vec3 shot{-70, 0, 0};
    AnimalNoise::Announce(shot + glm::vec3(0, 1, 0), NoiseKind::Gunshot, shot);
    // The sound needs about 0.2 seconds for 70 m. At 8 m/s the rest allows some 30 m, so the 15 m
    // asked for below leaves room to react and turn.
    StepSeconds(4.0);
    for (int i = 0; i < 5; ++i) {
        AnimalAI* a = Ai("deer" + std::to_string(i));
        const glm::vec3 p = a->transform()->position();
        EXPECT_EQ(a->state(), AnimalState::Flee) << i;
        EXPECT_GT(FlatDistance(p, shot), FlatDistance(before[size_t(i)], shot) + 15.0f) << i;
        EXPECT_GT(p.x, before[size_t(i)].x + 10.0f) << "flees away from the shot, deer " << i;
    }
}

TEST_F(AnimalAITest, ShotsAndImpactsAreHeardOnlyWithinTheirRanges) {
    Load(Animal("near", {0, 0, 0}, R"({"temper": "calm", "shotHearingRange": 100, "impactHearingRange": 20})") +
         Animal("far", {100, 0, 100}, R"({"temper": "calm", "shotHearingRange": 100, "impactHearingRange": 20})"));
    Step(10);
    AnimalNoise::Announce({-30, 0, 0}, NoiseKind::Impact);   // 30 m from "near": too far for an impact
    Step(5);
    // The tests ask for "not fleeing" instead of one exact state, because an undisturbed calm
    // animal may change state by itself.
    EXPECT_NE(Ai("near")->state(), AnimalState::Flee);
    AnimalNoise::Announce({-60, 0, 0}, NoiseKind::Gunshot);  // 60 m from "near", 184 m from "far"
    StepSeconds(0.5);  // long enough for the sound to travel 184 m
    EXPECT_EQ(Ai("near")->state(), AnimalState::Flee);
    EXPECT_NE(Ai("far")->state(), AnimalState::Flee);
}

// A shot is heard when its sound arrives: 300 m takes 0.87 s, so a fast bullet strikes a walking
// animal before it flinches; a nearer one hears it first; an animal dead by then hears nothing.
TEST_F(AnimalAITest, AShotIsHeardOnlyWhenItsSoundArrives) {
    // A range of 400 m takes in all three animals, so distance alone excludes none of them and the
    // delay decides.
    const char* calm = R"({"temper": "calm", "shotHearingRange": 400})";
    Load(Animal("far", {300, 0, 0}, calm) + Animal("near", {30, 0, 0}, calm) + Animal("doomed", {0, 0, 300}, calm));
    Step(10);
    AnimalNoise::Announce({0, 1, 0}, NoiseKind::Gunshot, {0, 1, 0});
    // By now the sound has passed the near animal, which it reaches after about 0.09 seconds, and
    // is still on its way to the two at 300 m.
    StepSeconds(0.3);
    EXPECT_EQ(Ai("near")->state(), AnimalState::Flee);
    EXPECT_NE(Ai("far")->state(), AnimalState::Flee) << "heard before the sound could arrive";
    // Killed at 0.3 seconds, before the sound is there. When it arrives at about 0.87 seconds, it
    // must not turn Dead into Flee.
    Find("doomed")->SendMessage("ApplyDamage", 1000.0f);
    StepSeconds(0.7);
    EXPECT_EQ(Ai("far")->state(), AnimalState::Flee);
    EXPECT_EQ(Ai("doomed")->state(), AnimalState::Dead);
}

TEST_F(AnimalAITest, AWoundedAnimalWarnsItsHerdButNotOtherKinds) {
    // The zebra stands 5.7 m from deer0, nearer than deer2 at 6 m, so its calm can come from its
    // kind but not from distance.
    Load(Herd(3, {0, 0, 0}, kCalmHerd) +
         Animal("zebra", {4, 0, 4}, R"({"kind": "zebra", "temper": "calm", "herd": true})"));
    Step(10);
    Find("deer0")->SendMessage("ApplyDamage", 30.0f);
    Step(3);
    for (const char* n : {"deer0", "deer1", "deer2"}) EXPECT_EQ(Ai(n)->state(), AnimalState::Flee) << n;
    EXPECT_NE(Ai("zebra")->state(), AnimalState::Flee);
    EXPECT_FLOAT_EQ(Ai("deer0")->currentHealth, 70.0f);
    // The warning passes on the alarm, not the damage.
    EXPECT_FLOAT_EQ(Ai("deer1")->currentHealth, 100.0f);
    // Running away from the player, who stands at -z.
    StepSeconds(3.0);
    EXPECT_GT(Find("deer0")->transform()->position().z, 10.0f);
}

TEST_F(AnimalAITest, AggressiveKindHuntsAHunterInRangeAndBitesAtItsRate) {
    // The lion faces the player 20 m away, inside its hunting range of 35 m, so the hunt needs no
    // noise or wound to start it.
    Load(Animal("lion", {0, 0, 0}, R"({"temper": "aggressive", "huntRange": 35, "attackRate": 1.5,
                                       "attackDamage": 12, "attackRange": 2.5, "runSpeed": 7})",
                180),
         {0, 0, -20});
    StepSeconds(1.0);
    EXPECT_EQ(Ai("lion")->state(), AnimalState::Hunt);
    ASSERT_TRUE(StepUntil([&] { return Probe()->hits >= 3; }, 15.0));
    EXPECT_EQ(Ai("lion")->state(), AnimalState::Attack);
    // Three bites of 12 make 36. StepUntil stops at the third, so a larger sum would mean a bite
    // dealt more than its set damage.
    EXPECT_FLOAT_EQ(Probe()->taken, 36.0f);
    // Taken between the second and third bite, when the lion is already in place; the tolerance
    // covers bites falling on whole frames.
    EXPECT_NEAR(Probe()->at[2] - Probe()->at[1], 1.5, 0.1);
    EXPECT_LE(FlatDistance(Find("lion")->transform()->position(), {0, 0, -20}), 2.6f);

    // The hunter walks away: the lion follows, and gives up beyond one and a half times its range.
    Find("player")->transform()->SetPosition({0, 0, -20 - 100});
    StepSeconds(1.0);
    EXPECT_NE(Ai("lion")->state(), AnimalState::Attack);
    EXPECT_NE(Ai("lion")->state(), AnimalState::Hunt);
    const int hits = Probe()->hits;
    // Three seconds is two full bite intervals, so a lion still attacking would show up in the
    // count.
    StepSeconds(3.0);
    EXPECT_EQ(Probe()->hits, hits);
}

TEST_F(AnimalAITest, AggressiveKindIgnoresAHunterBeyondItsRangeUntilWounded) {
    // At 60 m the player is within the sight range of 80 m but outside the hunting range of 30 m,
    // so seeing a hunter is not enough to start a hunt.
    Load(Animal("bear", {0, 0, 0}, R"({"temper": "aggressive", "huntRange": 30, "sightRange": 80})", 180),
         {0, 0, -60});
    StepSeconds(3.0);
    EXPECT_NE(Ai("bear")->state(), AnimalState::Hunt);
    EXPECT_EQ(Probe()->hits, 0);
    Find("bear")->SendMessage("ApplyDamage", 20.0f);
    // A single frame: the wound itself has to start the hunt, with the player still 60 m off.
    Step();
    EXPECT_EQ(Ai("bear")->state(), AnimalState::Hunt);
    EXPECT_TRUE(StepUntil([&] { return Probe()->hits > 0; }, 20.0));
}

TEST_F(AnimalAITest, SightIsAConeAheadPlusWhatIsRightBeside) {
    // Both face +z; the player stands 30 m away at -z: behind them.
    const std::string skittish = R"({"temper": "skittish", "sightRange": 60, "sightAngle": 120})";
    // Both animals are 50 m from the player and inside the sight range. The player is 53 degrees
    // off the heading of the first and 127 degrees off that of the second, so the angle alone
    // tells them apart.
    Load(Animal("facing", {-40, 0, -70}, skittish, 180) + Animal("away", {40, 0, -70}, skittish, 0), {0, 0, -100});
    StepSeconds(0.5);
    EXPECT_EQ(Ai("facing")->state(), AnimalState::Flee);   // 50 m, straight ahead
    EXPECT_NE(Ai("away")->state(), AnimalState::Flee);     // 50 m, behind
    // Within the notice range any facing will do; a calm kind does not mind a hunter farther away.
    Find("player")->transform()->SetPosition(Find("away")->transform()->position() + glm::vec3(0, 0, -5));
    StepSeconds(0.5);
    EXPECT_EQ(Ai("away")->state(), AnimalState::Flee);
}

TEST_F(AnimalAITest, CalmAnimalsWanderAboutHomeAndTheHerdKeepsTogether) {
    Load(Herd(6, {30, 0, 30}, R"({"kind": "deer", "temper": "calm", "herd": true, "wanderRadius": 30})"));
    int changes = 0;
    float worstSpread = 0.0f;
    for (int s = 0; s < 90; ++s) {
        StepSeconds(1.0);
        glm::vec3 c(0.0f);
        for (int i = 0; i < 6; ++i) c += Find("deer" + std::to_string(i))->transform()->position();
        // The centre is worked out anew every second, so a herd that drifts as a body does not
        // count as scattered.
        c /= 6.0f;
        for (int i = 0; i < 6; ++i) {
            const glm::vec3 p = Find("deer" + std::to_string(i))->transform()->position();
            worstSpread = std::max(worstSpread, FlatDistance(p, c));
            EXPECT_LT(Ai("deer" + std::to_string(i))->stuckSeconds(), 10.0f);
            // An assertion, so that one runaway ends the test instead of failing again for the
            // remaining seconds.
            ASSERT_LT(FlatDistance(p, {30, 0, 30}), 100.0f);
            ASSERT_NEAR(p.y, 0.0f, 0.3f);
        }
    }
    // Summed over the herd: more than 30 changes in 90 seconds, or over five per animal on
    // average, which lets one be lazier than another.
    for (int i = 0; i < 6; ++i) changes += Ai("deer" + std::to_string(i))->stateChanges();
    EXPECT_GT(changes, 6 * 5);            // they do not stand about
    EXPECT_LT(worstSpread, 35.0f);        // nor scatter
}

TEST_F(AnimalAITest, DeathStopsTheAnimalWhereItFalls) {
    // Starting and current health are separate fields, so both are set to 50.
    Load(Animal("deer", {0, 0, 0}, R"({"startingHealth": 50, "currentHealth": 50})"));
    Step(5);
    Find("deer")->SendMessage("ApplyDamage", 60.0f);
    Step();
    EXPECT_EQ(Ai("deer")->state(), AnimalState::Dead);
    // 60 damage on 50 health must end at 0, not at -10.
    EXPECT_FLOAT_EQ(Ai("deer")->currentHealth, 0.0f);
    const glm::vec3 p = Find("deer")->transform()->position();
    // A shot 10 m away, which would send a living calm animal running.
    AnimalNoise::Announce({-10, 0, 0}, NoiseKind::Gunshot);
    StepSeconds(2.0);
    EXPECT_EQ(Ai("deer")->state(), AnimalState::Dead);
    EXPECT_LT(FlatDistance(Find("deer")->transform()->position(), p), 0.01f);
}

// On a slope the body takes the ground's pitch and roll under its feet whichever way it faces;
// without a foot span it stays upright.
TEST_F(AnimalAITest, TheBodyLiesOnTheSlopeUnderItsFeet) {
    // Ground that rises 0.25 per metre along z has the normal (0, 1, -0.25) before scaling to unit
    // length.
    const glm::vec3 slopeUp = glm::normalize(glm::vec3(0, 1, -0.25f));
    const struct {
        float yaw, footSpan;
        glm::vec3 up;
    } cases[] = {{0, 1.2f, slopeUp}, {90, 1.2f, slopeUp}, {225, 1.2f, slopeUp}, {45, 0, {0, 1, 0}}};
    std::string animals;
    for (int i = 0; i < 4; ++i)
        animals += Animal("deer" + std::to_string(i), {float(i) * 4.0f - 6.0f, 0, 0},
                          R"({"footSpan": )" + std::to_string(cases[i].footSpan) + "}", cases[i].yaw);
    Load(animals);
    // Ground rising a quarter metre a metre toward +Z, level with the navmesh along z = 0.
    auto* land = Spawn("land");
    // With the corner at z = -12, the row at z = 0 is number 12 with height 0.25 * 12 = 3, which
    // the offset of -3 brings to 0, where the animals stand.
    land->transform()->SetPosition({-12, -3, -12});
    std::vector<float> heights;
    // Row by row along z, with x innermost. 25 samples over 24 m are 1 m apart, so the row number
    // is also the distance in metres.
    for (int z = 0; z < 25; ++z)
        for (int x = 0; x < 25; ++x) heights.push_back(0.25f * float(z));
    land->AddComponent<Terrain>()->SetHeights(25, 25, 24.f, 24.f, heights);
    Step(240);
    for (int i = 0; i < 4; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.yaw);
        const Transform& t = *Find("deer" + std::to_string(i))->transform();
        // 0.999 allows about 2.6 degrees. The slope tilts by 14, so a body left upright fails the
        // first three cases.
        EXPECT_GT(glm::dot(t.up(), c.up), 0.999f) << t.up().x << " " << t.up().y << " " << t.up().z;
        // Flattened first, because a pitched body's forward vector also points up or down and
        // would blur the comparison of headings.
        const glm::vec3 f = glm::normalize(glm::vec3(t.forward().x, 0, t.forward().z));
        EXPECT_GT(glm::dot(f, glm::vec3(std::sin(glm::radians(c.yaw)), 0, std::cos(glm::radians(c.yaw)))), 0.99f)
            << "keeps its heading";
    }
}

}  // namespace
