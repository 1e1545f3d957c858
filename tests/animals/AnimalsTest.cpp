// The animal components on small scenes: the spawner, the aggressive switch, the wanderer, the
// player's health against the animal AI, the dog and its bite volume, and the level triggers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "animals/AnimalTypes.h"
#include "animals/ChangeAi.h"
#include "animals/Enemy.h"
#include "animals/EnemySpawner.h"
#include "animals/PlayerHealth.h"
#include "animals/PrisonDogcontroller.h"
#include "animals/damageGiver.h"
#include "animals/triggerscript.h"
#include "damage/DamageCharacter.h"
#include "damage/DamageManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/LevelTypes.h"
#include "platform/ai/AnimalAI.h"
#include "platform/assets/SceneAssetLoaders.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "state/GlobalScripts.h"
#include "support/SceneFixture.h"

namespace {

using namespace game;
using platform::GameObject;
using platform::Vector3;

// Writes a vector as a JSON array, ready to be pasted into scene text.
std::string Vec(Vector3 v) {
    return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "]";
}

// Builds small scenes from JSON text. The static helpers return single objects that a test joins
// with commas and hands to Load, which wraps them in the scene's object list.
class AnimalsTest : public wildscope::testing::SceneFixture {
protected:
    AnimalsTest() : SceneFixture(std::filesystem::path(WILDSCOPE_TEST_DIR) / "fixtures") {}
    void SetUp() override {
        SceneFixture::SetUp();
        // Loaders and component types have to be registered before a scene is loaded, since the
        // scene text refers to components by type name.
        platform::RegisterAssetLoaders();
        RegisterLevelTypes();
        RegisterAnimalTypes();
    }
    // Returns only the first root, so tests with several objects look theirs up with Find. A text
    // that gives no roots fails the test with the loader's message and returns null.
    GameObject* Load(const std::string& objects) {
        std::string error;
        auto roots = LoadText(R"({"objects": [)" + objects + "]}", &error);
        EXPECT_FALSE(roots.empty()) << error;
        return roots.empty() ? nullptr : roots.front();
    }
    // `comps` is the inside of the component array: objects separated by commas, without the
    // brackets.
    static std::string Player(Vector3 at, const std::string& comps = "") {
        return R"({"name": "player", "tag": "Player", "transform": {"position": )" + Vec(at) +
               R"(}, "components": [)" + comps + "]}";
    }
    // Both the walkable surface and the box span -100 to 100 in x and z. The box is 1 high with
    // its centre at -0.5, which puts its top at exactly y = 0.
    static std::string Ground() {
        return R"({"name": "ground", "transform": {"position": [-100, 0, -100]},
                   "components": [{"type": "NavMeshSurface", "fields": {"size": [200, 0, 200]}},
                                  {"type": "BoxCollider", "fields": {"center": [100, -0.5, 100], "size": [200, 1, 200]}}]})";
    }
};

// ---- EnemySpawner ----

std::string Spawner(Vector3 scale, const std::string& fields) {
    // The scale is the size of the spawn area. The spawner hangs at y = 5, so a copy found at y =
    // 0 must have been put down on the ground.
    return R"({"name": "spawner", "transform": {"position": [0, 5, 0], "scale": )" + Vec(scale) +
           R"(}, "components": [{"type": "EnemySpawner", "fields": )" + fields + "}]}";
}
const char* kTemplate = R"({"name": "wolf", "active": false, "components": []})";

TEST_F(AnimalsTest, SpawnerPlacesCopiesAtIntegerOffsetsOnTheGround) {
    // An area of 20 by 10 has 200 whole-number places. The maximum of 400 keeps the spawner from
    // filling up early, and the many copies make it likely that the outermost places are all used.
    Load(std::string(kTemplate) + "," + Ground() + "," + Player({0, 0, 0}) + "," +
         Spawner({20, 1, 10}, R"({"Objectman": [{"ref": "wolf"}], "TimeSpawn": 0, "MaxObject": 400})"));
    StepSeconds(4.0);
    auto* sp = Find("spawner")->GetComponent<EnemySpawner>();
    ASSERT_GT(sp->spawnList().size(), 100u);
    std::set<int> xs, zs;
    for (const auto& r : sp->spawnList()) {
        const Vector3 p = r->transform()->position();
        xs.insert(static_cast<int>(std::lround(p.x)));
        zs.insert(static_cast<int>(std::lround(p.z)));
        EXPECT_FLOAT_EQ(p.x, std::round(p.x));
        EXPECT_NEAR(p.y, 0.f, 1e-3f);  // dropped onto the ground
    }
    // The range is half the scale to each side with the upper end left out: 20 gives -10 to 9, and
    // 10 gives -5 to 4.
    EXPECT_EQ(*xs.begin(), -10);
    EXPECT_EQ(*xs.rbegin(), 9);
    EXPECT_EQ(*zs.begin(), -5);
    EXPECT_EQ(*zs.rbegin(), 4);
}

TEST_F(AnimalsTest, SpawnerFillsUpToItsMaximumAndRefillsAfterALoss) {
    Load(std::string(kTemplate) + "," + Ground() + "," + Player({0, 0, 0}) + "," +
         Spawner({10, 1, 10}, R"({"Objectman": [{"ref": "wolf"}], "TimeSpawn": 3, "MaxObject": 10})"));
    auto* sp = Find("spawner")->GetComponent<EnemySpawner>();
    // One copy comes every 3 seconds, so nine are there after 27; the tenth is due at 30 and shows
    // in the check at 31.
    StepSeconds(29.0);
    EXPECT_EQ(sp->spawnList().size(), 9u);
    StepSeconds(2.0);
    EXPECT_EQ(sp->spawnList().size(), 10u);
    StepSeconds(9.0);
    EXPECT_EQ(sp->spawnList().size(), 10u);  // full
    platform::Destroy(sp->spawnList()[0].get());
    Step();
    // The list keeps the entry of the destroyed copy, so the replacement makes it 11 long, while
    // ObjectsNumber still reads the nine that were left.
    Step();
    EXPECT_EQ(sp->ObjectsNumber(), 9);
    EXPECT_EQ(sp->spawnList().size(), 11u);  // long overdue: it comes at once
}

TEST_F(AnimalsTest, SpawnerWaitsForAPlayerInsideItsRadius) {
    const std::string fields = R"({"Objectman": [{"ref": "wolf"}], "TimeSpawn": 0.1, "MaxObject": 5})";
    // The player stands at the spawner's own height of 5, so the distance is purely horizontal: 12
    // lies outside the radius of 10, and 9 lies inside it.
    Load(std::string(kTemplate) + "," + Ground() + "," + Player({12, 5, 0}) + "," + Spawner({10, 1, 10}, fields));
    auto* sp = Find("spawner")->GetComponent<EnemySpawner>();
    StepSeconds(1.0);
    EXPECT_TRUE(sp->spawnList().empty());
    EXPECT_FALSE(sp->OnActive);
    Find("player")->transform()->SetPosition({9, 5, 0});
    StepSeconds(1.0);
    EXPECT_TRUE(sp->OnActive);
    EXPECT_FALSE(sp->spawnList().empty());
}

TEST_F(AnimalsTest, SpawnerWithAnEmptyTemplateSlotStaysIdle) {
    Load(Ground() + "," + Player({0, 0, 0}) + "," +
         Spawner({10, 1, 10}, R"({"Objectman": [null], "TimeSpawn": 0.1, "PlayerEnter": false})"));
    // Two seconds cover about twenty spawn intervals, so the empty list shows that the null slot
    // was skipped each time and not that the spawner had yet to act.
    StepSeconds(2.0);
    auto* sp = Find("spawner")->GetComponent<EnemySpawner>();
    EXPECT_TRUE(sp->OnActive);
    EXPECT_TRUE(sp->spawnList().empty());
}

// ---- ChangeAi, Enemy ----

TEST_F(AnimalsTest, CalmAnimalTurnsIntoItsAggressiveVariantInsideTwentyFiveUnits) {
    // The aggressive variant sits under an inactive parent, so it takes no part in the scene
    // itself and serves only as the template that ChangeAi refers to by path.
    Load(Ground() + R"(,{"name": "templates", "active": false, "children": [{"name": "Boar aggressive", "components": [
                        {"type": "NavMeshAgent"}, {"type": "AnimalAI", "fields": {"temper": "aggressive"}}]}]},
        {"name": "Boar", "transform": {"position": [0, 0, 0]}, "components": [
                        {"type": "NavMeshAgent"}, {"type": "AnimalAI", "fields": {"temper": "calm"}},
                        {"type": "ChangeAi", "fields": {"AggrasiveModel": {"ref": "templates/Boar aggressive"}}}]},)" +
         Player({0, 0, 40}));
    Step(3);
    ASSERT_TRUE(Find("Boar"));
    // 25.5 and 24.9 bracket the limit of 25 closely, so a changed radius or a different way of
    // measuring the distance shows up here.
    Find("player")->transform()->SetPosition({0, 0, 25.5f});
    Step(2);
    ASSERT_TRUE(Find("Boar"));
    Find("player")->transform()->SetPosition({0, 0, 24.9f});
    Step();
    EXPECT_FALSE(Find("Boar"));
    // The copy is found by the template's name with the "(Clone)" suffix, which tells it apart
    // from the template itself.
    GameObject* copy = Find("Boar aggressive(Clone)");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<platform::AnimalAI>()->temperament(), platform::AnimalTemper::Aggressive);
    EXPECT_TRUE(logs.Contains("Its Working Change"));
}

TEST_F(AnimalsTest, IdleWandererTurnsTowardItsTargetWithoutMoving) {
    Load(Ground() + R"(,{"name": "wanderer", "transform": {"position": [0, 1, 0]}, "components": [
                        {"type": "Enemy", "fields": {"timethink": 1000, "targetPosition": [50, 0, 0]}}]})");
    auto* e = Find("wanderer")->GetComponent<Enemy>();
    Step();
    // Idle is state 1; the first decision waits 1000 frames, so make it idle by hand.
    while (e->state() != 1) {
        // A zero counter brings the next decision forward; this repeats because a decision may
        // choose a state other than idle.
        e->timethink = 0;
        Step();
    }
    const Vector3 before = Find("wanderer")->transform()->position();
    // Refills the counter so that no new decision falls within the two seconds measured below.
    e->timethink = 500;
    // Read from the component because the forced decisions may have replaced the target given in
    // the scene.
    const Vector3 target = e->targetPosition;
    StepSeconds(2.0);
    const Vector3 after = Find("wanderer")->transform()->position();
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.z, before.z, 1e-4f);
    const Vector3 fwd = Find("wanderer")->transform()->forward();
    const Vector3 want = glm::normalize(Vector3(target.x - after.x, 0, target.z - after.z));
    // Both directions are flattened to the ground plane, so height plays no part; 0.99 allows
    // about 8 degrees of error.
    EXPECT_GT(glm::dot(glm::normalize(Vector3(fwd.x, 0, fwd.z)), want), 0.99f);
}

// ---- PlayerHealth ----

TEST_F(AnimalsTest, PlayerHealthRegeneratesToOneHundredAndShowsAPercentage) {
    ASSERT_TRUE(LoadScene("health"));
    auto* h = Find("player")->GetComponent<PlayerHealth>();
    auto* label = Find("HealthText")->GetComponent<platform::Text>();
    EXPECT_EQ(label->text, "100%");
    GlobalScripts::GameStarted = true;  // only a level in play wounds
    h->DamagePlayer(30.f);
    EXPECT_EQ(label->text, "70%");
    // Set directly, so the label is not expected to follow until healing has run.
    h->currentHealth = 95.f;
    StepSeconds(5.1);
    EXPECT_FLOAT_EQ(h->currentHealth, 100.f);
    // Three more seconds at full health show that healing stops at 100 and does not run past it.
    StepSeconds(3.0);
    EXPECT_FLOAT_EQ(h->currentHealth, 100.f);
    EXPECT_EQ(label->text, "100%");
    EXPECT_EQ(PlayerHealth::Format(95.5f), "95.5%");
}

TEST_F(AnimalsTest, PlayerHealthAtZeroEndsTheHuntWithItsKillerAndKeepsTheRun) {
    ASSERT_TRUE(LoadScene("health"));
    auto* h = Find("player")->GetComponent<PlayerHealth>();
    // The reference turns false once its object is destroyed, so it reveals a scene reload even if
    // a new player with the same name has appeared.
    platform::Ref<GameObject> old(Find("player"));
    auto* label = Find("HealthText")->GetComponent<platform::Text>();
    // Mid-level: the clock runs and two animals are down.
    GlobalScripts::GameStarted = true;
    DamageManager::KilledAnimal = 2;
    h->Hurt(60.f, "lion");
    EXPECT_FALSE(h->dead());
    // 100 - 60 - 40 leaves exactly 0, which has to count as dead; a test for less than zero would
    // miss it.
    h->Hurt(40.f, "lion");  // exactly zero
    EXPECT_TRUE(h->dead());
    EXPECT_EQ(h->killedBy(), "lion");
    EXPECT_EQ(label->text, "0%");
    StepSeconds(3.0);
    EXPECT_TRUE(old) << "no silent restart: the level's failure shows instead";
    EXPECT_EQ(DamageManager::KilledAnimal, 2);
    EXPECT_FLOAT_EQ(h->currentHealth, 0.f) << "the dead do not heal";
    h->Hurt(10.f, "wolf");
    EXPECT_EQ(h->killedBy(), "lion") << "died once, of the first killer";
}

TEST_F(AnimalsTest, AggressiveAnimalBitesThePlayersHealthThroughTheAi) {
    Load(Ground() + "," + Player({0, 0, 15}, R"({"type": "PlayerHealth"})") +
         R"(,{"name": "lion", "components": [{"type": "NavMeshAgent"},
              {"type": "AnimalAI", "fields": {"temper": "aggressive", "attackDamage": 20, "attackRate": 1.5}}]})");
    auto* h = Find("player")->GetComponent<PlayerHealth>();
    GlobalScripts::GameStarted = true;
    ASSERT_TRUE(StepUntil([&] { return h->currentHealth < 100.f; }, 10.0));
    EXPECT_EQ(Find("lion")->GetComponent<platform::AnimalAI>()->state(), platform::AnimalState::Attack);
    // Stepping stops at the first loss of health, so one bite of 20 leaves 80. The tolerance of 1
    // leaves room for a little healing, while a second bite would fall far outside it.
    EXPECT_NEAR(h->currentHealth, 80.f, 1.f);
}

// ---- the dog and its bite volume ----

std::string Dog(float punchRate, Vector3 at = {0, 0, 0}) {
    // The bite volume is a child whose trigger collider starts disabled; the controller reaches it
    // through `enemycol`, by its path under the dog.
    return R"({"name": "dog", "transform": {"position": )" + Vec(at) + R"(}, "components": [
                 {"type": "NavMeshAgent", "fields": {"speed": 6}},
                 {"type": "PrisonDogcontroller", "fields": {"punchRate": )" +
           std::to_string(punchRate) + R"(, "enemycol": {"ref": "dog/bite"}}}],
               "children": [{"name": "bite", "components": [
                 {"type": "CapsuleCollider", "enabled": false, "fields": {"isTrigger": true}},
                 {"type": "damageGiver"}]}]})";
}

TEST_F(AnimalsTest, DogChasesThenBitesAtItsRateWithAShortBiteWindow) {
    Load(Ground() + "," + Player({0, 0, 20}) + "," + Dog(2.f));
    auto* dog = Find("dog")->GetComponent<PrisonDogcontroller>();
    ASSERT_TRUE(StepUntil([&] { return dog->canPunch(); }, 10.0));
    const double reached = platform::Time::time;
    ASSERT_TRUE(StepUntil([&] { return dog->bites() == 1; }, 5.0));
    // The first bite also waits a full interval, counted from the moment the dog can reach the
    // player.
    EXPECT_NEAR(platform::Time::time - reached, 2.0, 0.1);
    auto* bite = Find("dog/bite")->GetComponent<platform::CapsuleCollider>();
    // The count rises before the volume opens: the collider is still off at the bite, on 0.55
    // seconds later and off again by 1.55.
    EXPECT_FALSE(bite->enabled());
    StepSeconds(0.55);
    EXPECT_TRUE(bite->enabled());
    StepSeconds(1.0);
    EXPECT_FALSE(bite->enabled());
    const double first = platform::Time::time;
    ASSERT_TRUE(StepUntil([&] { return dog->bites() == 2; }, 5.0));
    // The interval runs from bite to bite. Of its 2 seconds, 0.55 + 1.0 have already been stepped
    // through since the first bite, which leaves 0.45.
    EXPECT_NEAR(platform::Time::time - first, 2.0 - 1.55, 0.1);
}

TEST_F(AnimalsTest, DogWithoutARateBitesEverySecondFrame) {
    // The player starts one unit away, so the dog has no chase to finish before it bites.
    Load(Ground() + "," + Player({0, 0, 1}) + "," + Dog(0.f));
    auto* dog = Find("dog")->GetComponent<PrisonDogcontroller>();
    Step(2);
    // Bites are counted from here on, which keeps the first two frames out of the result: ten
    // further frames then bring five bites.
    const int b = dog->bites();
    Step(10);
    EXPECT_EQ(dog->bites() - b, 5);
}

TEST_F(AnimalsTest, BiteVolumeFlashesTheBloodAndTenBitesFailTheLevel) {
    Load(R"({"name": "HUD", "tag": "GameController", "components": [{"type": "brenk_GamePlay_UI_Handler",
               "fields": {"failedPanel": {"ref": "HUD/Failed"}, "BloodImage": {"ref": "HUD/BloodImage"}}}],
             "children": [{"name": "BloodImage", "active": false}, {"name": "Failed", "active": false}]},)" +
         Player({0, 0, 0}, R"({"type": "DamageCharacter"}, {"type": "CapsuleCollider"})") + "," + Dog(2.f, {0, 0, 3}));
    Step();
    auto* giver = Find("dog/bite")->GetComponent<damageGiver>();
    GameObject* blood = Find("HUD")->transform()->Find("BloodImage")->gameObject();
    auto* player = Find("player");
    auto* health = player->GetComponent<DamageCharacter>();
    // The trigger callback is called by hand because the dog stands 3 units away; the result then
    // depends neither on the chase nor on the timing of the bite window.
    giver->OnTriggerEnter(*player->GetComponent<platform::Collider>());
    EXPECT_FLOAT_EQ(health->currentHealth, 90.f);
    EXPECT_TRUE(blood->activeSelf());
    EXPECT_TRUE(logs.Contains("Trigger Player"));
    // Checks at 0.9 and 1.1 seconds bracket a flash of about one second.
    StepSeconds(0.9);
    EXPECT_TRUE(blood->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(blood->activeSelf());
    // Something else touching it does nothing.
    giver->OnTriggerEnter(*Find("dog/bite")->GetComponent<platform::Collider>());
    EXPECT_FLOAT_EQ(health->currentHealth, 90.f);
    // Each bite takes 10. With the first one above, these nine make ten and bring the remaining 90
    // down to zero.
    for (int i = 0; i < 9; ++i) giver->OnTriggerEnter(*player->GetComponent<platform::Collider>());
    Step();
    EXPECT_TRUE(health->PlayerDied);
    // The slowed clock is how the test sees that the failure reached the HUD, beyond the player's
    // own death flag.
    EXPECT_FLOAT_EQ(platform::Time::timeScale, game::brenk_GamePlay_UI_Handler::kFailedTimeScale) << "the level failed";
}

// ---- triggerscript ----

TEST_F(AnimalsTest, TriggerNamesPickTheirActions) {
    // The script chooses its action by the name of its object, so the names here are part of the
    // test and must keep their exact spelling.
    Load(R"({"name": "coin", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]},
            {"name": "ding", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]},
            {"name": "spark", "active": false}, {"name": "glow", "active": false}, {"name": "fire", "active": false},
            {"name": "bridge", "components": [{"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}],
             "children": [{"name": "bridge_stick-triiger", "components": [{"type": "triggerscript"}]}]},)" +
         std::string(R"({"name": "Circle default", "components": [{"type": "triggerscript", "fields": {
              "coinAudio": {"ref": "coin"}, "checkpointClip": {"ref": "ding"},
              "Hitparticle": {"ref": "spark"}, "Hitparticle1": {"ref": "glow"}}}]},
            {"name": "fireopener", "components": [{"type": "triggerscript", "fields": {"fireOpeners": [{"ref": "fire"}]}}]},)") +
         Player({0, 0, 0}, R"({"type": "CapsuleCollider"})"));
    Step();
    platform::Collider& player = *Find("player")->GetComponent<platform::Collider>();
    GameObject* ring = Find("Circle default");
    ring->GetComponent<triggerscript>()->OnTriggerEnter(player);
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_TRUE(Find("spark")->activeSelf());
    EXPECT_TRUE(Find("glow")->activeSelf());
    Find("fireopener")->GetComponent<triggerscript>()->OnTriggerEnter(player);
    EXPECT_TRUE(Find("fire")->activeSelf());
    // The script sits on the child, but the body it releases is the parent's.
    Find("bridge/bridge_stick-triiger")->GetComponent<triggerscript>()->OnTriggerEnter(player);
    auto* rb = Find("bridge")->GetComponent<platform::Rigidbody>();
    // The release is delayed: the bridge still holds after 0.1 seconds and has been handed to
    // physics and gravity by 0.3.
    StepSeconds(0.1);
    EXPECT_TRUE(rb->isKinematic);
    StepSeconds(0.2);
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_TRUE(rb->useGravity);
}

}  // namespace
