// Hit zones: the damage they deal, the impact sound, and the shot rating and organ flags of the
// bullet's impact probe.
#include <gtest/gtest.h>

#include <limits>
#include <tuple>

#include "DamageFixture.h"
#include "damage/AS_SoundOnHit.h"
#include "platform/audio/AudioListener.h"
#include "damage/Hit_Body.h"
#include "damage/Hit_Brain.h"
#include "damage/Hit_Head.h"
#include "damage/Hit_Heart.h"
#include "damage/Hit_Lungs.h"
#include "damage/Hit_Normal.h"
#include "platform/audio/AudioSource.h"
#include "state/SavedInt.h"

namespace wildscope::testing {
namespace {

using namespace platform;

class ZoneTest : public DamageFixture {};

// The zones are plain local objects with no world around them, so the values checked are those
// their constructors set.
TEST(ZoneClasses, VitalZonesTripleTheDamageAndMarkTheKillVital) {
    game::Hit_Head head;
    game::Hit_Brain brain;
    game::Hit_Heart heart;
    game::Hit_Lungs lungs;
    game::Hit_Body body;
    const std::vector<std::tuple<const game::DamageZone*, int, float>> rows = {
        {&head, 2, 3.f}, {&brain, 2, 3.f}, {&heart, 2, 3.f}, {&lungs, 2, 3.f}, {&body, 0, 1.f}};
    for (const auto& [zone, suffix, mult] : rows) {
        EXPECT_EQ(zone->Suffix, suffix);
        EXPECT_FLOAT_EQ(zone->DamageMult, mult);
    }
    // 1.5 x 5 is 7.5 and becomes 7. The negative row tells truncation from rounding down, which
    // would turn -7.5 into -8.
    EXPECT_EQ(game::DamageZone::ZoneDamage(1.5f, 5), 7) << "truncated toward zero";
    EXPECT_EQ(game::DamageZone::ZoneDamage(1.5f, -5), -7);
}

// The first five rows use the class multipliers. The last overrides Hit_Body's with 1.5, so 5
// damage becomes 7.5 and is dealt as 7.
TEST_F(ZoneTest, EachZoneDealsItsMultipliedDamageWithTheShotDistance) {
    struct Case {
        const char* cls;
        int damage;
        float mult;  // 0: the class default
        int dealt;
    };
    const Case cases[] = {{"Hit_Head", 10, 0, 30}, {"Hit_Brain", 10, 0, 30}, {"Hit_Heart", 10, 0, 30},
                          {"Hit_Lungs", 10, 0, 30}, {"Hit_Body", 10, 0, 10}, {"Hit_Body", 5, 1.5f, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        GameObject* animal = Spawn("Deer");
        animal->transform()->SetPosition(Vector3(0, 0, 40));
        auto* dm = animal->AddComponent<game::DamageManager>();
        // AddZone returns the base type. The downcast holds because each class named in the table
        // is a DamageZone.
        auto* zone = static_cast<game::DamageZone*>(AddZone(animal, c.cls, "Zone", "Body", Vector3(0, 0, 0)));
        if (c.mult > 0) zone->DamageMult = c.mult;
        Step(1);  // the zone finds its holder at start
        ASSERT_EQ(zone->damageManage.get(), dm);
        game::AS_Bullet* bullet = Bullet(c.damage, Vector3(0, 0, 10));
        zone->OnHit(HitAt(zone->gameObject(), Vector3(0, 0, 40)), *bullet);
        // The holder's hit points are not set here, so the 100 is DamageManager's own default.
        EXPECT_EQ(dm->hp, 100 - c.dealt);
        // The shot left from z = 10 and struck at z = 40, so the distance is 30 and not the 40
        // measured from the origin.
        EXPECT_FLOAT_EQ(dm->distance(), 30.f) << "from where the shot left the rifle";
        platform::Destroy(animal);
        platform::Destroy(bullet->gameObject());
        // A step lets the destroyed animal and bullet leave the world before the next row spawns
        // its own.
        Step(1);
    }
}

// The health holder sits on the dog, below the group's root. A zone that looked for it on the
// topmost object would find none and the dog could not be hurt.
TEST_F(ZoneTest, AnAnimalPlacedInsideAGroupTakesItsZonesDamage) {
    GameObject* group = Spawn("Mission");
    GameObject* dog = Spawn("Dog", group->transform());
    auto* dm = dog->AddComponent<game::DamageManager>();
    auto* zone = static_cast<game::DamageZone*>(AddZone(dog, "Hit_Body", "BodyZone", "Body", Vector3(0)));
    Step(1);
    EXPECT_EQ(zone->damageManage.get(), dm);
}

// Two ways to have no health to reduce: Hit_Normal, used here for scenery, and a head zone whose
// holder lookup came back empty. In both cases OnHit still has to place a sound emitter at the hit
// point.
TEST_F(ZoneTest, SceneryAndHolderlessZonesOnlySound) {
    GameObject* tree = Spawn("Tree");
    tree->AddComponent<SphereCollider>();
    auto* plain = tree->AddComponent<game::Hit_Normal>();
    plain->Sounds = {flesh};
    GameObject* lone = Spawn("Lone");  // a zone whose root carries no health holder
    auto* zone = static_cast<game::DamageZone*>(AddZone(lone, "Hit_Head", "HeadZone", "Head", Vector3(0)));
    Step(1);
    EXPECT_FALSE(zone->damageManage);
    game::AS_Bullet* bullet = Bullet();
    for (game::AS_BulletHiter* z : {static_cast<game::AS_BulletHiter*>(plain), static_cast<game::AS_BulletHiter*>(zone)}) {
        // Records are cleared for each target, so the count of one below belongs to this hit
        // alone.
        audio().ClearRecords();
        z->OnHit(HitAt(z->gameObject(), Vector3(1, 2, 3)), *bullet);
        GameObject* emitter = Find("SoundHit");
        ASSERT_TRUE(emitter);
        EXPECT_EQ(emitter->transform()->position(), Vector3(1, 2, 3));
        Step(1);
        ASSERT_EQ(audio().plays().size(), 1u);
        EXPECT_EQ(audio().plays()[0].clip, "sounds/impact_flesh.wav");
        StepSeconds(3.1);
        EXPECT_FALSE(Find("SoundHit")) << "the emitter goes 3 s later";
    }
}

// The expected pitch is the larger of the time scale and 0.5: 0.75 stays as it is, while 0.3 and
// 0.01 both come out as 0.5.
TEST_F(ZoneTest, ImpactPitchFollowsTheTimeScaleButNeverBelowHalf) {
    const std::pair<float, float> cases[] = {{1.f, 1.f}, {0.75f, 0.75f}, {0.3f, 0.5f}, {0.01f, 0.5f}};
    GameObject* tree = Spawn("Tree");
    auto* plain = tree->AddComponent<game::Hit_Normal>();
    plain->Sounds = {flesh};
    game::AS_Bullet* bullet = Bullet();
    for (auto [scale, pitch] : cases) {
        SCOPED_TRACE(scale);
        audio().ClearRecords();
        // The slow scale is in force before the hit and through the next step, in which the clip
        // starts, so the recorded pitch is the one it started with.
        Time::timeScale = scale;
        plain->OnHit(HitAt(tree, Vector3(0)), *bullet);
        Step(1);
        ASSERT_FALSE(audio().plays().empty());
        EXPECT_FLOAT_EQ(audio().plays().back().pitch, pitch);
        // Going back to full speed while the emitter still exists shows that its pitch is updated
        // after the start and not fixed at the moment of impact.
        Time::timeScale = 1.f;
        Step(1);
        EXPECT_FLOAT_EQ(Find("SoundHit")->GetComponent<AudioSource>()->pitch, 1.f) << "keeps up with the time scale";
        // Find looks the emitter up by name, so the old one has to be gone before the next row
        // makes another.
        platform::Destroy(Find("SoundHit"));
        Step(1);
    }
    // Without clips the emitter stays silent and still goes.
    plain->Sounds.clear();
    audio().ClearRecords();
    plain->OnHit(HitAt(tree, Vector3(0)), *bullet);
    StepSeconds(3.1);
    EXPECT_TRUE(audio().plays().empty());
    EXPECT_FALSE(Find("SoundHit"));
}

// The impact is heard as late as its sound takes to reach the hunter, in game time.
TEST_F(ZoneTest, AnImpactIsHeardWhenItsSoundReachesTheHunter) {
    Spawn("Hunter")->AddComponent<platform::AudioListener>();
    GameObject* tree = Spawn("Tree");
    auto* plain = tree->AddComponent<game::Hit_Normal>();
    plain->Sounds = {flesh};
    game::AS_Bullet* bullet = Bullet();
    // At 343 m/s the first impact takes 2 game seconds to arrive and the second takes 1. At a
    // quarter of the speed that one second lasts 4 seconds of stepping.
    const std::pair<float, float> cases[] = {{1.f, 686.f}, {0.25f, 343.f}};  // time scale, metres
    for (auto [scale, metres] : cases) {
        SCOPED_TRACE(metres);
        audio().ClearRecords();
        Time::timeScale = scale;
        plain->OnHit(HitAt(tree, Vector3(0, 0, metres)), *bullet);
        const double arrives = metres / 343.0;  // game seconds
        // Dividing by the scale turns game seconds into stepped ones. This stops 0.1 game seconds
        // short of the arrival: 1.9 s in the first row, 0.9 / 0.25 = 3.6 s in the second.
        StepSeconds((arrives - 0.1) / scale);
        EXPECT_TRUE(audio().plays().empty()) << "heard before it could arrive";
        // Crosses the arrival to 0.1 game seconds after it, so the sound has to start within that
        // narrow window.
        StepSeconds(0.2 / scale);
        EXPECT_EQ(audio().plays().size(), 1u);
        // Full speed is restored first, since 3.1 stepped seconds at a quarter speed would be less
        // than one game second and the emitter would still be there.
        Time::timeScale = 1.f;
        StepSeconds(3.1);
        EXPECT_FALSE(Find("SoundHit")) << "the emitter goes once it has played";
    }
}

// The impact probe, half a metre before the zones on the +Z axis, looking at them.
class RatingTest : public DamageFixture {
protected:
    // The HUD is built after the base set-up has cleared the static instance and the rating flags.
    // The probe moves only when a test moves it, and rates only when a test calls HittingDetect.
    void SetUp() override {
        DamageFixture::SetUp();
        hud = Hud();
        probe = Spawn("Probe")->AddComponent<game::bulletRayHit>();
        // A zone at the origin has radius 0.5, so its near side is at z = -0.5, 0.4 m ahead of the
        // probe.
        probe->transform()->SetPosition(Vector3(0, 0, -0.9f));
    }
    // A label that is switched off reads "(hidden)" whatever text it still holds, so the tables
    // can list hidden and shown labels alike.
    std::string Label(GameObject* o) const { return o->activeSelf() ? o->GetComponent<Text>()->text : "(hidden)"; }

    game::brenk_GamePlay_UI_Handler* hud = nullptr;
    game::bulletRayHit* probe = nullptr;
};

TEST_F(RatingTest, EachZoneTagShowsItsRatingAndPaysItsCoinsOnce) {
    struct Case {
        const char* tag;
        const char* text;
        const char* money;
        int coins;
    };
    const Case cases[] = {{"Head", "HEAD SHOT", "$100", 100},
                          {"Brain", "BRAIN SHOT", "$200", 200},
                          {"Heart", "HEART SHOT", "$150", 150},
                          {"Lungs", "LUNGS SHOT", "$150", 150},
                          {"Body", "BODY SHOT", "$50", 50},
                          {"Untagged", "(hidden)", "(hidden)", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Starting from 1000 shows that the coins are added to the balance and do not replace it.
        keys().SetInt("Coins", 1000);
        // The flag is static and marks the shot as rated. Left set by the previous row, it would
        // keep this one from being rated.
        game::bulletRayHit::Bullet_hitted = false;
        // The class is Hit_Body in all rows and just the tag changes, so the rating and the pay
        // must come from the tag.
        GameObject* zone = AddZone(nullptr, "Hit_Body", "Zone", c.tag, Vector3(0))->gameObject();
        Step(1);
        probe->HittingDetect();
        probe->HittingDetect();  // the probe keeps looking on later steps
        EXPECT_EQ(keys().GetInt("Coins"), 1000 + c.coins);
        // One kill line: the rating and its coins together, no second label.
        EXPECT_EQ(Label(hud->hitText.get()), c.coins > 0 ? std::string(c.text) + "  " + c.money : c.text);
        EXPECT_EQ(Label(hud->ScoreText.get()), "(hidden)");
        EXPECT_EQ(game::bulletRayHit::Bullet_hitted, c.coins > 0);
        const double shown = Time::time;
        // The untagged row shows nothing, so its wait ends at once. For the others this also hides
        // the line before the next row begins.
        ASSERT_TRUE(StepUntil([&] { return !hud->hitText->activeSelf() && !hud->ScoreText->activeSelf(); }, 5.0));
        if (c.coins > 0) {
            EXPECT_NEAR(Time::time - shown, 2.5, 0.05) << "both hide 2.5 s later";
        }
        platform::Destroy(zone);
        Step(1);
    }
}

// The head sphere covers z from -0.5 to 0.5 and the body sphere from 1.0 to 2.0. The probe first
// stands before the head, then at 0.6, past the head and 0.4 m short of the body, as a bullet
// flying on would.
TEST_F(RatingTest, APathThroughHeadAndBodyIsRatedOnceByTheZoneItMeetsNext) {
    keys().SetInt("Coins", 0);
    AddZone(nullptr, "Hit_Head", "HeadZone", "Head", Vector3(0));
    AddZone(nullptr, "Hit_Body", "BodyZone", "Body", Vector3(0, 0, 1.5f));
    Step(1);
    probe->HittingDetect();
    EXPECT_EQ(keys().GetInt("Coins"), 100);
    EXPECT_EQ(Label(hud->hitText.get()), "HEAD SHOT  $100");
    probe->transform()->SetPosition(Vector3(0, 0, 0.6f));  // now before the body zone
    probe->HittingDetect();
    EXPECT_EQ(keys().GetInt("Coins"), 100) << "one rating per shot";
    EXPECT_EQ(Label(hud->hitText.get()), "HEAD SHOT  $100");
}

TEST_F(RatingTest, OrgansSetTheirFlagsByNameOnlyWhenTheyAreZones) {
    struct Case {
        const char* name;
        bool zone;
        bool lung, heart, brain;
    };
    // The fourth row has a matching name but no zone component, and the fifth is a zone tagged
    // "Lungs" with a name that matches no organ. Neither may set a flag, so both the name and the
    // component are needed.
    const Case cases[] = {{"LungAnim", true, true, false, false},
                          {"Heart", true, false, true, false},
                          {"Brain Prefeb", true, false, false, true},
                          {"Heart", false, false, false, false},
                          {"HeadZone", true, false, false, false}};
    // The flags name the zone the rating pays for, so the organ stands where the probe rates.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.zone ? " zone" : " plain"));
        // These statics outlive a row, so a flag set by one organ would otherwise show up in the
        // next.
        game::bulletRayHit::lung_s = game::bulletRayHit::Heart_s = game::bulletRayHit::brain_s = false;
        game::bulletRayHit::Bullet_hitted = false;
        GameObject* organ = nullptr;
        if (c.zone) {
            organ = AddZone(nullptr, "Hit_Lungs", c.name, "Lungs", Vector3(0))->gameObject();
        } else {
            organ = Spawn(c.name);
            organ->transform()->SetPosition(Vector3(0));
            // The collider gives the probe something to strike, so this row fails to set a flag
            // for lack of a zone and not because the ray met nothing.
            organ->AddComponent<SphereCollider>();
        }
        Step(1);
        probe->HittingDetect();
        EXPECT_EQ(game::bulletRayHit::lung_s, c.lung);
        EXPECT_EQ(game::bulletRayHit::Heart_s, c.heart);
        EXPECT_EQ(game::bulletRayHit::brain_s, c.brain);
        platform::Destroy(organ);
        Step(1);
    }
}

TEST(SavedIntegers, SumsSaturateAtTheLimits) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    // Sums past either end stop at that end: max - 50 + 100 gives max, and min + 10 - 100 gives
    // min. Max plus min is in range and must come out exactly, as -1.
    const std::tuple<int32_t, int32_t, int32_t> cases[] = {
        {5, 100, 105}, {kMax - 50, 100, kMax}, {kMax, kMax, kMax}, {kMin + 10, -100, kMin}, {kMax, kMin, -1}};
    for (auto [a, b, sum] : cases) EXPECT_EQ(game::SaturatingAdd(a, b), sum) << a << " + " << b;
}

TEST_F(RatingTest, CoinsNearTheLimitStopThereInsteadOfWrapping) {
    keys().SetInt("Coins", std::numeric_limits<int32_t>::max() - 40);
    // The "Brain" tag pays 200 with just 40 left below the limit, so the balance has to end on the
    // limit itself.
    AddZone(nullptr, "Hit_Head", "HeadZone", "Brain", Vector3(0));
    Step(1);
    probe->HittingDetect();
    EXPECT_EQ(keys().GetInt("Coins"), std::numeric_limits<int32_t>::max());
}


TEST_F(RatingTest, AnOrganInsideTheBodyCountsButNotOneOfAnAnimalBehind) {
    // Both animals stand in one group, as a mission's do: each holds its own health.
    GameObject* group = Spawn("Group");
    GameObject* animal = Spawn("Animal");
    animal->transform()->SetParent(group->transform());
    animal->AddComponent<game::DamageManager>();
    animal->transform()->SetPosition(Vector3(0, 0, 3));
    // Scaled by 2, the body sphere reaches from z = 2 to 4. The lungs, scaled by 0.4, reach from
    // 2.8 to 3.2, wholly inside it, so a ray along the axis meets the body first.
    AddZone(animal, "Hit_Body", "BodyZone", "Body", Vector3(0))->transform()->SetLocalScale(Vector3(2.f));
    AddZone(animal, "Hit_Lungs", "LungAnim", "Lungs", Vector3(0))->transform()->SetLocalScale(Vector3(0.4f));
    GameObject* other = Spawn("Other");
    other->transform()->SetParent(group->transform());
    // The two animals share the group as their root, so the root cannot tell them apart. Each
    // one's own DamageManager is what separates them.
    other->AddComponent<game::DamageManager>();
    other->transform()->SetPosition(Vector3(0, 0, 6));
    // This heart lies on the same line at z = 5.5 to 6.5, so a search that ran on past the first
    // animal would reach it.
    AddZone(other, "Hit_Heart", "Heart", "Heart", Vector3(0));
    Step(1);
    game::bulletRayHit::lung_s = game::bulletRayHit::Heart_s = game::bulletRayHit::brain_s = false;
    probe->transform()->SetPosition(Vector3(0, 0, 1.5f));  // close enough to rate the body ahead
    probe->HittingDetect();
    // The line goes on with the coins after the rating, so this checks only how it begins.
    EXPECT_EQ(Label(hud->hitText.get()).rfind("LUNGS SHOT", 0), 0u) << Label(hud->hitText.get());
    EXPECT_TRUE(game::bulletRayHit::lung_s) << "the bullet goes on into the lungs behind the body's skin";
    EXPECT_FALSE(game::bulletRayHit::Heart_s) << "it stops in the first animal";
}

}  // namespace
}  // namespace wildscope::testing
