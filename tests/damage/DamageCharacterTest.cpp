// Character health: the player's death fails the level once, an enemy's death reports one kill.
#include <gtest/gtest.h>

#include "DamageFixture.h"
#include "damage/DamageCharacter.h"
#include "platform/ui/Image.h"

namespace wildscope::testing {
namespace {

using namespace platform;

// Stands in for the objectives: counts the kills reported to it by name.
class ObjectiveCounter : public Behaviour {
public:
    // Static, so tests read the count without holding the component. It outlives each test, which
    // is why SetUp puts it back to zero.
    static inline int kills = 0;
    void EnemyKilled() { ++kills; }
    // Listing the method here lets it be called by its name alone.
    static void Reflect(TypeBuilder<ObjectiveCounter>& t) { t.method("EnemyKilled", &ObjectiveCounter::EnemyKilled); }
};

class DamageCharacterTest : public DamageFixture {
protected:
    void SetUp() override {
        // The base goes first: it builds the world that Hud() spawns into.
        DamageFixture::SetUp();
        RegisterType<ObjectiveCounter, Behaviour>("ObjectiveHandler");
        ObjectiveCounter::kills = 0;
        hud = Hud();
    }
    bool Failed() const { return hud->failedPanel->activeSelf(); }
    game::brenk_GamePlay_UI_Handler* hud = nullptr;
    // A character with a health bar under its frame.
    game::DamageCharacter* Character(const std::string& tag, float health) {
        // Any tag other than "Player" gives an object named "Hunter".
        GameObject* c = Spawn(tag == "Player" ? "Player" : "Hunter");
        c->SetTag(tag);
        auto* dc = c->AddComponent<game::DamageCharacter>();
        dc->TotalHealth = health;
        frame = Spawn("HealthFrame");
        // Off at the start, so a test can tell that damage switched it on.
        frame->SetActive(false);
        dc->HealthBar = Spawn("HealthBar", frame->transform())->AddComponent<Image>();
        Step(1);
        return dc;
    }
    // Belongs to the latest Character() call; a second call in the same test replaces it.
    GameObject* frame = nullptr;
};

TEST_F(DamageCharacterTest, ThePlayerDiesOnceAndKeepsCountingDown) {
    game::DamageCharacter* player = Character("Player", 10.f);
    EXPECT_FLOAT_EQ(player->currentHealth, 10.f);
    player->ApplyDamage(4.f);
    EXPECT_TRUE(frame->activeSelf()) << "the bar shows on damage";
    // 10 - 4 leaves 6, and 6 / 10 fills 0.6 of the bar.
    EXPECT_FLOAT_EQ(player->HealthBar->fillAmount, 0.6f);
    // 6 - 6 is exactly zero, which already counts as death.
    player->ApplyDamage(6.f);
    EXPECT_TRUE(player->PlayerDied);
    EXPECT_FALSE(frame->activeSelf()) << "hidden at death";
    EXPECT_TRUE(Failed());
    // Hidden by hand, so a second failure would show up as the panel coming back.
    hud->failedPanel->SetActive(false);
    player->ApplyDamage(10.f);
    // Health is not clamped at zero: 0 - 10 gives -10.
    EXPECT_FLOAT_EQ(player->currentHealth, -10.f);
    EXPECT_FALSE(Failed()) << "a second bite does not fail the level again";
    EXPECT_EQ(logs.Count("fail1"), 1u);
}

TEST_F(DamageCharacterTest, AnEnemyShotByBulletsReportsOneKill) {
    game::DamageCharacter* enemy = Character("Enemy", 25.f);
    GameObject* objectives = Spawn("Objectives");
    objectives->AddComponent<ObjectiveCounter>();
    GameObject* arm = Spawn("Arm", enemy->transform());
    // The bullet's by-name message climbs from the struck collider to the character.
    for (int i = 0; i < 2; ++i) arm->SendMessageUpwards("ApplyDamage", 10.f);
    // 25 - 2 x 10 leaves 5, so the third bullet takes it to -5 and kills.
    EXPECT_FLOAT_EQ(enemy->currentHealth, 5.f);
    EXPECT_EQ(ObjectiveCounter::kills, 0);
    arm->SendMessageUpwards("ApplyDamage", 10.f);
    EXPECT_EQ(ObjectiveCounter::kills, 1);
    // A different message name from the one above; after death it must not add a kill either.
    arm->SendMessageUpwards("Damage", 10.f);
    EXPECT_EQ(ObjectiveCounter::kills, 1) << "a dead enemy is counted once";
    EXPECT_FALSE(Failed());
}

TEST_F(DamageCharacterTest, ACharacterWithADeathObjectIsReplacedByIt) {
    game::DamageCharacter* enemy = Character("Enemy", 10.f);
    // Away from the origin, so a copy left at a default position would fail the last check.
    enemy->transform()->SetPosition(Vector3(4, 0, 7));
    GameObject* remains = Spawn("Remains");
    enemy->DeathObject = remains;
    // A Ref can be tested after the object is destroyed, where a raw pointer would dangle.
    Ref<GameObject> self(enemy->gameObject());
    enemy->ApplyDamage(10.f);
    Step(1);
    EXPECT_FALSE(self);
    // The "(Clone)" suffix tells the spawned copy from the template, which stays in the scene as
    // "Remains".
    GameObject* copy = Find("Remains(Clone)");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform()->position(), Vector3(4, 0, 7));
}

}  // namespace
}  // namespace wildscope::testing
