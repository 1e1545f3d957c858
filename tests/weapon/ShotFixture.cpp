/*
 * Builds the scene that the weapon tests shoot in and clears what one test could leave behind for
 * the next. SetUp registers the component types and resets the weapon code's static state, so it
 * has to run before anything is spawned or loaded. BuildRifle then puts together rig, camera,
 * rifle and bullet template, and runs one frame so that the components have started when a test
 * takes over. Zone and Obstacle add targets, and LiveBullets reports the bullets in flight.
 */
#include "ShotFixture.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"
#include "weapon/WeaponTypes.h"
#include "weapon/bulletDetector.h"
#include "weapon/bulletRayHit1.h"
#include "weapon/follow.h"

namespace wildscope::testing {

using namespace platform;

namespace {
// Makes a clip that takes up time without moving anything: its two keys, at 0 and at length, hold
// the same zero translation. The rifle's timing can then be tested with no real animation data.
std::shared_ptr<AnimationClipData> Clip(const std::string& name, float length) {
    auto c = std::make_shared<AnimationClipData>();
    c->name = name;
    c->length = length;
    AnimationClipData::Channel ch;
    ch.targetPath = "Model";
    ch.property = AnimationClipData::Property::Translation;
    ch.times = {0.f, length};
    ch.vectors = {Vector3(0.f), Vector3(0.f)};
    c->channels.push_back(ch);
    return c;
}
}  // namespace

void ShotFixture::SetUp() {
    SceneFixture::SetUp();
    // The weapon types go first because RecordingZone is registered with one of them,
    // AS_BulletHiter, as its base.
    game::RegisterWeaponTypes();
    RegisterType<RecordingZone, game::AS_BulletHiter>("RecordingZone");
    AudioSystem::Get().Reset();
    // These lists and the flags below are static and outlive the fixture object, so without the
    // reset a test would see hits and instances from the one before.
    RecordingZone::hits.clear();
    RecordingZone::damage.clear();
    game::follow::followChk = false;
    game::Gun::camDetachChk = false;
    game::Gun::instance.reset();
    game::bulletDetector::instance.reset();
    game::bulletRayHit1::instance.reset();
    game::bulletRayHit::Bullet_hitted = game::bulletRayHit::lung_s = false;
    game::bulletRayHit::Heart_s = game::bulletRayHit::brain_s = false;
}

// The scene goes first and the clock is reset after it, so the next test starts from a fresh time.
void ShotFixture::TearDown() {
    SceneFixture::TearDown();
    Time::Reset();
}

GameObject* ShotFixture::Zone(const std::string& name, const std::string& tag, Vector3 pos, Vector3 size) {
    GameObject* z = Spawn(name);
    z->SetTag(tag);
    // Layer 10 is the hit-zone layer, kHitZoneLayer in contracts.h.
    z->SetLayer(10);
    z->transform()->SetPosition(pos);
    z->AddComponent<BoxCollider>()->size = size;
    z->AddComponent<RecordingZone>();
    return z;
}

GameObject* ShotFixture::Obstacle(const std::string& name, Vector3 pos, Vector3 size, const std::string& tag) {
    GameObject* o = Spawn(name);
    o->SetTag(tag);
    o->transform()->SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

GameObject* ShotFixture::BulletTemplate() {
    GameObject* b = Spawn("Bullet");
    // Switched off before the components are added, so the template never acts as a bullet itself.
    b->SetActive(false);
    b->SetLayer(2);
    b->SetTag("Bullet");  // its own tag is never struck, so it must not share the scenery's
    auto* rb = b->AddComponent<Rigidbody>();
    rb->useGravity = false;
    auto* sphere = b->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.01f;
    b->AddComponent<game::AS_Bullet>()->SetEnabled(false);
    // Spin and Glow must be spawned first, because the bullet's first two children are the ones
    // that carry their own animation.
    for (const char* name : {"Spin", "Glow"}) Spawn(name, b->transform())->AddComponent<Animation>()->SetEnabled(false);
    Spawn("point2", b->transform())->transform()->SetLocalPosition(Vector3(0, 0.015f, -0.12f));
    Spawn("Behind", b->transform())->transform()->SetLocalPosition(Vector3(0, 0.06f, -0.45f));
    Spawn("Trail", b->transform())->SetActive(false);
    return b;
}

// Assigns the fixture's rig, camera, gun and template pointers; with withView false, view is left
// unset. The model, its clips and ShellSpawn are in place before the final step, in which the
// rifle starts. Values a test sets afterwards therefore reach a rifle that is already running.
void ShotFixture::BuildRifle(bool withView) {
    rig = Spawn("Rig");
    rig->SetTag("Player");
    if (withView) view = rig->AddComponent<TestView>();
    GameObject* camObj = Spawn("FPSCamera", rig->transform());
    fpsCamera = camObj->AddComponent<Camera>();
    GameObject* rifle = Spawn("Rifle", camObj->transform());
    rifle->transform()->SetLocalPosition(Vector3(0.2f, -0.2f, 0.4f));
    GameObject* model = Spawn("Model", rifle->transform());
    auto* anim = model->AddComponent<Animation>();
    anim->AddClip(Clip("Idle", 2.f));
    anim->AddClip(Clip("Shoot", 0.35f));
    anim->AddClip(Clip("Bolt", 1.f));
    anim->AddClip(Clip("Reload", 1.6f));
    Spawn("ShellSpawn", rifle->transform());
    gun = rifle->AddComponent<game::Gun>();
    gun->NormalCamera = fpsCamera;
    gun->ShellSpawn = Find("Rig/FPSCamera/Rifle/ShellSpawn");
    bulletTemplate = BulletTemplate();
    gun->Bullets = bulletTemplate;
    Step(1);
}

// The template carries an AS_Bullet too but is inactive, and tests that expect an empty list rely
// on the search passing over it. Bullets marked for removal are dropped here because they can
// still be found until they are really gone.
std::vector<GameObject*> ShotFixture::LiveBullets() const {
    std::vector<GameObject*> out;
    for (auto* b : FindObjectsOfType<game::AS_Bullet>())
        if (!b->gameObject()->isMarkedForRemoval()) out.push_back(b->gameObject());
    return out;
}

}  // namespace wildscope::testing
