// One headless gameplay frame: twenty animals with their zone colliders, zone classes and health,
// the aim ray, the rifle, the score overlay and one bullet in flight sweeping every physics step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "damage/DamageManager.h"
#include "damage/DamageTypes.h"
#include "hud/ScoreManager.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/Gun.h"
#include "weapon/ShotUi.h"
#include "weapon/WeaponTypes.h"
#include "weapon/bulletRayHit.h"
#include "weapon/camRAy.h"
#include "weapon/follow.h"

namespace {

using namespace platform;

// Creates a named object and, given a parent, hangs it below that transform; without one it stays
// a root of the scene.
GameObject* Make(const char* name, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent, false);
    return g;
}

// Adds one hit zone as a child of the animal. The tag does double duty: it marks the object and
// also picks the component by name, so "Head" attaches "Hit_Head". A new tag therefore needs a
// component type registered under the matching name.
void AddZone(Transform* animal, const char* name, const char* tag, Vector3 local, Vector3 size) {
    GameObject* z = Make(name, animal);
    z->SetTag(tag);
    z->SetLayer(10);
    z->transform()->SetLocalPosition(local);
    z->AddComponent<BoxCollider>()->size = size;
    z->AddComponent(std::string("Hit_") + tag);
}

// The object the gun gets as its Bullets. It is made inactive before any component is added, so
// the template itself takes no part in the frames.
GameObject* BulletTemplate() {
    GameObject* b = Make("Bullet");
    b->SetActive(false);
    b->SetLayer(2);
    b->SetTag("Bullet");
    b->AddComponent<Rigidbody>()->useGravity = false;
    b->AddComponent<game::AS_Bullet>()->SetEnabled(false);
    b->AddComponent<game::bulletRayHit>();
    return b;
}

void BM_GameplayFrameWithBulletInFlight(benchmark::State& state) {
    // Comes before the zones are built, because AddZone asks for its components by name.
    game::RegisterDamageTypes();
    auto engine = std::make_unique<Engine>();
    // Twenty animals in a fan 40-200 m out, each a body with five zones.
    for (int i = 0; i < 20; ++i) {
        GameObject* a = Make("Deer");
        a->SetTag("Enemy");
        a->SetLayer(9);
        // Spreads the animals evenly from -0.6 to 0.6 rad while the distance grows by 8 m each:
        // the first stands at about x = -22.6, z = 33.0, the last 192 m away.
        float ang = -0.6f + 1.2f * static_cast<float>(i) / 19.f;
        float dist = 40.f + 8.f * static_cast<float>(i);
        a->transform()->SetPosition(Vector3(std::sin(ang) * dist, 0.8f, std::cos(ang) * dist));
        auto* rb = a->AddComponent<Rigidbody>();
        // Kinematic bodies are not moved by gravity or contacts, so the animals keep their places
        // however long the run lasts.
        rb->isKinematic = true;
        a->AddComponent<CapsuleCollider>();
        a->AddComponent<game::DamageManager>();
        Transform* t = a->transform();
        AddZone(t, "HeadZone", "Head", Vector3(0, 0.5f, 0.9f), Vector3(0.25f));
        AddZone(t, "Brain Prefeb", "Brain", Vector3(0, 0.55f, 0.95f), Vector3(0.08f));
        AddZone(t, "Heart", "Heart", Vector3(0, 0.f, 0.4f), Vector3(0.15f));
        AddZone(t, "LungAnim", "Lungs", Vector3(0, 0.05f, 0.25f), Vector3(0.3f));
        AddZone(t, "BodyZone", "Body", Vector3(0, 0, 0), Vector3(0.5f, 0.6f, 1.4f));
    }
    GameObject* ground = Make("Ground");
    // The box is 1 m thick and centred at -0.5, which puts its top face at y = 0.
    ground->transform()->SetPosition(Vector3(0, -0.5f, 500));
    ground->AddComponent<BoxCollider>()->size = Vector3(2000, 1, 2000);

    Make("ScoreOverlay")->AddComponent<game::ScoreManager>();
    GameObject* camObj = Make("FPSCamera");
    camObj->transform()->SetPosition(Vector3(0, 1.2f, 0));
    auto* cam = camObj->AddComponent<Camera>();
    auto* aim = Make("Aim")->AddComponent<platform::Image>();
    camObj->AddComponent<game::camRAy>()->simpleAim = aim;
    GameObject* rifle = Make("Rifle", camObj->transform());
    auto* gun = rifle->AddComponent<game::Gun>();
    gun->NormalCamera = cam;
    gun->Bullets = BulletTemplate();
    // Zero rate and cooldown, so refiring does not have to wait for game time to pass.
    gun->FireRate = 0.f;
    gun->CooldownTime = 0.f;
    // Aim over the animals so the bullet keeps flying; refire whenever it is gone.
    camObj->transform()->SetRotation(Euler(-0.5f, 0, 0));
    engine->Frame(1.0 / 60.0);

    // Puts the gun, its ammunition and the aim image back into a state ready to fire, shoots, and
    // runs two frames so the new bullet is under way before timing goes on. followChk is static
    // and outlives the engine, so it has to be cleared here as well.
    auto fire = [&] {
        gun->gunState = game::Gun::Ready;
        gun->AmmoIn = 1;
        gun->timefire = -1.0;
        game::follow::followChk = false;
        aim->color = Color::white();
        gun->Shoot();
        for (int i = 0; i < 2; ++i) engine->Frame(1.0 / 60.0);
    };
    fire();
    for (auto _ : state) {
        // gun->bullet is empty once the last shot is gone. The refire and its two frames run with
        // the clock stopped, so they do not count towards the frame time.
        if (!gun->bullet) {
            state.PauseTiming();
            fire();
            state.ResumeTiming();
        }
        engine->Frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_GameplayFrameWithBulletInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
