// Animal health and death: hits to a kill, the kill counted once, the corpse in the animal's pose,
// the score, and the scope reset.
#include <gtest/gtest.h>

#include "DamageFixture.h"
#include "platform/ai/AiTypes.h"
#include "platform/ai/AnimalAI.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace wildscope::testing {
namespace {

using namespace platform;

// A kill reports to the HUD and the score overlay, so both stand in the world before any test
// spawns an animal. The tests then read the win checks from hud and the points from score.
class DamageManagerTest : public DamageFixture {
protected:
    void SetUp() override {
        // The base set-up clears the static HUD instance and the kill count, so it has to run
        // before Hud() puts a new handler in the world.
        DamageFixture::SetUp();
        hud = Hud();
        score = Spawn("ScoreOverlay")->AddComponent<game::ScoreManager>();
    }
    // The search passes true to take in inactive objects as well, because a killed animal is
    // switched off and the pose test hits it again. The name must exist under the animal: callers
    // hand the result to Hit, which dereferences it.
    game::AS_BulletHiter* ZoneOf(GameObject* animal, const std::string& name) {
        for (auto* z : animal->GetComponentsInChildren<game::AS_BulletHiter>(true))
            if (z->name() == name) return z;
        return nullptr;
    }
    // The active copies of the corpse templates.
    std::vector<GameObject*> Corpses() {
        std::vector<GameObject*> out;
        // Templates are inactive, so the activity test leaves them out and keeps the copies a
        // death makes. The rfind at position 0 is a prefix test, which "Corpse0(Clone)" passes.
        for (const auto& go : engine->objects())
            if (go->activeInHierarchy() && go->name().rfind("Corpse", 0) == 0 && !go->transform()->parent())
                out.push_back(go.get());
        return out;
    }
    int CompleteCalls() const { return hud->revealed(); }

    game::brenk_GamePlay_UI_Handler* hud = nullptr;
    game::ScoreManager* score = nullptr;
};

// With 100 hit points and a 10-damage bullet, a head hit takes 30: 70, 40, 10, then -20 on the
// fourth. A body hit takes 10, so the tenth lands exactly on 0, which already counts as dead.
TEST_F(DamageManagerTest, VitalHitsKillOnTheFourthAndBodyHitsOnTheTenth) {
    for (auto [zoneName, hits] : {std::pair{"HeadZone", 4}, std::pair{"BodyZone", 10}}) {
        SCOPED_TRACE(zoneName);
        game::DamageManager::KilledAnimal = 0;
        GameObject* animal = Animal(Vector3(0, 0, 50));
        // A Ref instead of a raw pointer, because the component is destroyed during the test and
        // the last check asks whether it is gone.
        Ref<game::DamageManager> dm(animal->GetComponent<game::DamageManager>());
        // Zones look up their health holder when they start, so a step has to pass before the
        // first hit or its damage would reach no holder.
        Step(1);
        game::AS_Bullet* bullet = Bullet();
        for (int i = 1; i < hits; ++i) Hit(ZoneOf(animal, zoneName), *bullet);
        EXPECT_TRUE(animal->activeSelf());
        EXPECT_EQ(game::DamageManager::KilledAnimal, 0);
        Hit(ZoneOf(animal, zoneName), *bullet);
        EXPECT_FALSE(animal->activeSelf()) << "gone at once";
        EXPECT_EQ(game::DamageManager::KilledAnimal, 1);
        EXPECT_TRUE(dm->isDead);
        Step(1);
        for (GameObject* c : Corpses()) platform::Destroy(c);
        platform::Destroy(bullet->gameObject());
        // The won level would slow the world when its one-letter reveal ends.
        hud->StopAllCoroutines();
        // Stopping the coroutines ends the reveal, but a call already scheduled for later survives
        // that and has to be cancelled separately.
        hud->CancelInvoke();
        StepSeconds(1.1);
        EXPECT_FALSE(dm) << "removed a second later";
    }
}

TEST_F(DamageManagerTest, TheHitPointsAreTheAnimalsOneHealthWhichItsAiShowsAndFeels) {
    platform::RegisterAiTypes();
    GameObject* animal = Animal(Vector3(0, 0, 50));
    auto* ai = animal->AddComponent<platform::AnimalAI>();
    Step(1);
    EXPECT_TRUE(ai->healthOwned);
    EXPECT_FLOAT_EQ(ai->startingHealth, 100.f);
    EXPECT_FLOAT_EQ(ai->currentHealth, 100.f);
    game::AS_Bullet* bullet = Bullet();
    game::AS_BulletHiter* body = ZoneOf(animal, "BodyZone");
    Hit(body, *bullet);
    // The bullet also sends its base damage up by name; the zone's share is all that counts.
    body->gameObject()->SendMessageUpwards("ApplyDamage", static_cast<float>(bullet->Damage));
    // One body hit takes 10 from 100. If the message sent by name counted too, this would read 80.
    EXPECT_FLOAT_EQ(ai->currentHealth, 90.f);
    EXPECT_EQ(ai->state(), platform::AnimalState::Flee) << "a wounded calm animal runs";
    // Three head hits at 30 each bring 90 to exactly 0, so the AI has to report death at zero and
    // not just below it.
    for (int i = 0; i < 3; ++i) Hit(ZoneOf(animal, "HeadZone"), *bullet);
    EXPECT_FLOAT_EQ(ai->currentHealth, 0.f);
    EXPECT_EQ(ai->state(), platform::AnimalState::Dead);
    EXPECT_EQ(game::DamageManager::KilledAnimal, 1);
}

TEST_F(DamageManagerTest, AKillReplacesTheAnimalByItsVariantCorpseInItsPose) {
    GameObject* animal = Animal(Vector3(3, 0, 50));
    animal->transform()->SetRotation(Euler(0, 40, 0));
    Transform* head = animal->transform()->Find("Torso/Head");
    head->SetLocalRotation(Euler(25, 0, 0));
    // The head's world pose is noted while the animal still stands, and combines the body's 40
    // degree turn with the head's own 25 degree tilt. A corpse that copied just the root's pose
    // would miss it.
    const Vector3 headAt = head->position();
    const Quaternion headRot = head->rotation();
    Step(1);
    game::AS_Bullet* bullet = Bullet(10, Vector3(3, 0, 0));
    auto* dm = animal->GetComponent<game::DamageManager>();
    // Five points against a 30-point head hit leave -25: the remainder is not clamped to 0, which
    // lets the second hit below show that nothing more is subtracted.
    dm->hp = 5;
    Hit(ZoneOf(animal, "HeadZone"), *bullet);
    EXPECT_EQ(dm->hp, -25);
    Hit(ZoneOf(animal, "HeadZone"), *bullet);
    EXPECT_EQ(dm->hp, -25) << "a dying animal takes no more";

    auto corpses = Corpses();
    ASSERT_EQ(corpses.size(), 1u);
    GameObject* corpse = corpses[0];
    // Head zones carry Suffix 2, which picks the third template.
    EXPECT_EQ(corpse->name(), "Corpse2(Clone)") << "a head kill leaves the vital variant";
    EXPECT_NEAR(Distance(corpse->transform()->position(), Vector3(3, 0, 50)), 0.f, 1e-4);
    EXPECT_NEAR(Angle(corpse->transform()->rotation(), Euler(0, 40, 0)), 0.f, 1e-2);
    Transform* corpseHead = corpse->transform()->Find("Torso/Head");
    EXPECT_NEAR(Distance(corpseHead->position(), headAt), 0.f, 1e-4) << "namesakes take the pose";
    EXPECT_NEAR(Angle(corpseHead->rotation(), headRot), 0.f, 1e-2);
    EXPECT_EQ(game::DamageManager::KilledAnimal, 1);
    EXPECT_EQ(CompleteCalls(), 1) << "the win check runs once per kill";
    // The bullet's pointShoot is (3, 0, 0) and the animal stands at (3, 0, 50), hence 50 m. The
    // other 50 is five times the base of 10.
    EXPECT_EQ(score->Score, game::ScoreManager::KillPoints(50, 50.f)) << "a vital kill scores five-fold";

    // The won level would slow the world when its reveal ends, or 3 s later.
    hud->StopAllCoroutines();
    hud->CancelInvoke();
    StepSeconds(5.1);
    EXPECT_TRUE(Corpses().empty()) << "the corpse goes 5 s later";
}

// Each animal dies from one hit: 10 points against a body hit of 10, and 30 against a head hit of
// 30. The second has templates 0 and 1 only, so a head kill finds nothing at index 2.
TEST_F(DamageManagerTest, ABodyKillScoresTheBaseAndAMissingVariantFallsBackNextFrame) {
    GameObject* body = Animal(Vector3(0, 0, 120), 10);
    GameObject* vital = Animal(Vector3(10, 0, 120), 30, 2);  // no variant for suffix 2
    Step(1);
    game::AS_Bullet* bullet = Bullet();
    Hit(ZoneOf(body, "BodyZone"), *bullet);
    EXPECT_EQ(score->Score, 130) << "10 x (12 + 1) at 120 m";
    ASSERT_EQ(Corpses().size(), 1u);
    EXPECT_EQ(Corpses()[0]->name(), "Corpse0(Clone)");

    Hit(ZoneOf(vital, "HeadZone"), *bullet);
    EXPECT_EQ(game::DamageManager::KilledAnimal, 2);
    EXPECT_TRUE(vital->activeSelf()) << "no corpse for the variant yet";
    EXPECT_EQ(Corpses().size(), 1u);
    // Taken between the hit and the next step, so the last check can tell the points of the
    // delayed second run from those of the hit itself.
    const int afterKill = score->Score;
    Step(1);
    EXPECT_FALSE(vital->activeSelf()) << "the per-frame check finishes it";
    EXPECT_EQ(Corpses().size(), 2u);
    EXPECT_EQ(game::DamageManager::KilledAnimal, 2) << "counted once";
    EXPECT_EQ(CompleteCalls(), 1) << "the first kill won the level; the second starts no second completion";
    EXPECT_GT(score->Score, afterKill) << "each run of the death scores";
}

TEST_F(DamageManagerTest, AKillThroughTheScopeResetsTheZoomSliderAndAPlainOneLeavesIt) {
    GameObject* rifle = Spawn("Rifle");
    // The rifle stays inactive because the death code needs just the Gun's fields, so the shared
    // instance is set by hand below.
    rifle->SetActive(false);
    auto* gun = rifle->AddComponent<game::Gun>();
    game::Gun::instance = gun;
    gun->crossHairOwnUse = Spawn("ScopeOverlay")->AddComponent<Image>();
    GameObject* sliderObject = Spawn("ZoomSlider");
    gun->mainSlider = sliderObject->AddComponent<Slider>();
    gun->mainSlider->maxValue = 3.f;
    for (bool scoped : {false, true}) {
        SCOPED_TRACE(scoped ? "scoped" : "plain");
        gun->crossHairOwnUse->SetEnabled(scoped);
        // Both rows start from a visible slider at 2, so a reset to 0 and a hidden slider can come
        // only from the kill in that row.
        gun->mainSlider->SetValue(2.f);
        sliderObject->SetActive(true);
        GameObject* animal = Animal(Vector3(0, 0, 50), 10);
        Step(1);
        Hit(ZoneOf(animal, "BodyZone"), *Bullet());
        EXPECT_FLOAT_EQ(gun->mainSlider->value, scoped ? 0.f : 2.f);
        EXPECT_EQ(sliderObject->activeSelf(), !scoped);
    }
}

}  // namespace
}  // namespace wildscope::testing
