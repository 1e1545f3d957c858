/*
 * Spawns random templates from Objectman around its position. Update passes through a chain of
 * early exits (player near, valid template, room under MaxObject, enough time since the last
 * spawn) before it places a copy. spawnList_ holds references to the copies, from which the live
 * ones are counted each frame.
 */
#include "animals/EnemySpawner.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace game {

using platform::Vector3;

void EnemySpawner::Reflect(platform::TypeBuilder<EnemySpawner>& t) {
    t.field("Objectman", &EnemySpawner::Objectman)
        .field("TimeSpawn", &EnemySpawner::TimeSpawn)
        .field("MaxObject", &EnemySpawner::MaxObject)
        .field("PlayerTag", &EnemySpawner::PlayerTag)
        .field("PlayerEnter", &EnemySpawner::PlayerEnter)
        .field("OnActive", &EnemySpawner::OnActive);
}

int EnemySpawner::RandomTemplate() const {
    return platform::Random::Range(0, static_cast<int>(Objectman.size()));
}

void EnemySpawner::Start() {
    indexSpawn = RandomTemplate();
    // The first spawn therefore also waits for TimeSpawn.
    timetemp = static_cast<float>(platform::Time::time);
}

void EnemySpawner::Update() {
    OnActive = false;
    platform::Transform* t = transform();
    const Vector3 centre = t->position();
    const Vector3 scale = t->localScale();
    if (PlayerEnter) {
        // The activation radius is the full scale x, while copies land within half of it on either
        // side of the centre.
        for (platform::GameObject* p : platform::GameObject::FindGameObjectsWithTag(PlayerTag))
            if (platform::Distance(p->transform()->position(), centre) < scale.x) OnActive = true;
        if (!OnActive) return;
    } else {
        OnActive = true;
    }
    objectsNumber_ = 0;
    // Old entries stay in the list, so its size is not the number alive.
    for (const auto& r : spawnList_)
        if (r) ++objectsNumber_;
    // Covers an empty Objectman, for which no index is valid.
    if (indexSpawn < 0 || indexSpawn >= static_cast<int>(Objectman.size())) return;
    platform::GameObject* templ = Objectman[static_cast<size_t>(indexSpawn)].get();
    if (!templ || objectsNumber_ >= MaxObject) return;
    const float now = static_cast<float>(platform::Time::time);
    // The clock runs on while no player is near, so one who returns after a long absence can meet
    // a spawn at once.
    if (!(now > timetemp + TimeSpawn)) return;
    timetemp = now;
    // Offsets are whole units: a scale x of 25 gives h = 12.
    const int h = static_cast<int>(scale.x * 0.5f);
    const int x = platform::Random::Range(-h, h);
    const int d1 = static_cast<int>(-0.5f * scale.z), d2 = static_cast<int>(0.5f * scale.z);
    const int z = platform::Random::Range(d1, d2);
    Vector3 point = centre + Vector3(static_cast<float>(x), 0.f, static_cast<float>(z));
    platform::RayHit hit;
    // Drops the point to the surface below; if the ray hits nothing, the copy appears at the
    // spawner's own height.
    if (platform::Physics::Raycast(point, -platform::Vec::up, hit, 1000.f)) point = hit.point;
    if (platform::GameObject* copy = platform::Instantiate(templ, point, platform::Quaternion(1, 0, 0, 0)))
        spawnList_.emplace_back(copy);
    indexSpawn = RandomTemplate();
}

}  // namespace game
