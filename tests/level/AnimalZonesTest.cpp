// The shipped animals as the scope sees them: a ray from the rifle at the centre of the zone aimed
// at strikes that zone while the animal walks, trots and runs, because the zone colliders ride the
// animated bones. Every kind, broadside at 150 m.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "LevelFixture.h"
#include "contentgen/contracts.h"
#include "platform/ai/AnimalAI.h"
#include "platform/anim/Animation.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace leveltest {
namespace {

namespace C = contentgen::contract;
using namespace platform;

class AnimalZones : public LevelFixture {};

Vector3 ZoneCentre(GameObject& zone) {
    auto* c = zone.GetComponent<Collider>();
    return c ? zone.transform()->TransformPoint(c->LocalCenter()) : zone.transform()->position();
}

TEST_F(AnimalZones, AScopeRayAtAZoneStrikesThatZoneOnAMovingAnimal) {
    const std::vector<std::string> aimed = {"Brain", "Heart", "Lungs"};
    for (auto kind : C::kAnimalKinds) {
        SCOPED_TRACE(std::string(kind));
        json scene = {{"objects", json::array({{{"prefab", C::animalPrefab(kind)}, {"name", "Subject"}}})}};
        Load(scene);
        GameObject* animal = Find("Subject");
        ASSERT_NE(animal, nullptr);
        // The clip is driven here, the walk along +Z by hand: no navmesh in this scene.
        if (auto* ai = animal->GetComponent<AnimalAI>()) ai->SetEnabled(false);
        if (auto* agent = animal->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
        auto* anim = animal->GetComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        std::map<std::string, GameObject*> zones;
        for (Collider* c : animal->GetComponentsInChildren<Collider>())
            if (c->gameObject()->layer() == C::kHitZoneLayer) zones[c->gameObject()->tag()] = c->gameObject();
        for (const std::string& tag : aimed) ASSERT_TRUE(zones.count(tag)) << tag;
        for (auto clip : {C::kClipWalk, C::kClipTrot, C::kClipRun}) {
            anim->Play(std::string(clip));
            float z = 0;
            for (int frame = 0; frame < 40; ++frame) {
                z += 0.05f;
                animal->transform()->SetPosition({0, 0, z});
                Step(1, 1.0 / 30.0);
                for (const std::string& tag : aimed) {
                    const Vector3 target = ZoneCentre(*zones[tag]);
                    const Vector3 eye = target + Vector3(-150, 0.3f, 0);
                    std::set<std::string> struck;
                    for (const RayHit& h : Physics::RaycastAll(eye, Normalized(target - eye), 400.0f, 1u << C::kHitZoneLayer))
                        struck.insert(h.gameObject->tag());
                    EXPECT_TRUE(struck.count(tag)) << "missed the " << tag << " in " << clip << " frame " << frame;
                    // No other organ lies on that line: the rating takes the one aimed at.
                    for (const std::string& other : aimed)
                        if (other != tag) {
                            EXPECT_FALSE(struck.count(other)) << tag << " aim also strikes " << other << " in " << clip;
                        }
                }
            }
        }
        engine->DestroyImmediate(animal);
    }
}

}  // namespace
}  // namespace leveltest
