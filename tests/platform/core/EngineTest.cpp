/*
 * Checks the engine's frame loop and object model: lookup, lifecycle order, delayed destruction,
 * timers and coroutines, fixed steps, cloning, messages and searches. Small components record what
 * happened to them, either in the shared Journal or in plain fields, and the tests step frames by
 * hand and compare. Much of it depends on order within a frame, so where Step is called matters as
 * much as what is checked after it.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/core/Engine.h"
#include "support/SceneFixture.h"

using namespace platform;
using coretest::Journal;
using coretest::Recorder;

namespace {

class EngineTest : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        coretest::RegisterTestTypes();
        // The Journal is shared by all tests, so entries from an earlier one would break the exact
        // comparisons.
        Journal().clear();
    }
};

// Spawns an object in Update of the first frame it runs.
class Spawner : public Behaviour {
public:
    void Update() override {
        // The pointer doubles as the guard, so later frames spawn nothing more.
        if (!spawned) {
            spawned = GameObject::Create("late");
            spawned->AddComponent<Recorder>();
        }
    }
    GameObject* spawned = nullptr;
};

// Notes when a coroutine and a delayed call finish. The fields start at -1, so a negative value
// means it has not happened yet.
class Waiter : public Behaviour {
public:
    // The flag picks the clock to wait on. The finish is noted in real time either way, which lets
    // a test measure a scaled wait against the real clock.
    Coroutine Seq(double seconds, bool real) {
        started = Time::frameCount;
        if (real) co_await WaitForSecondsRealtime(seconds);
        else co_await WaitForSeconds(seconds);
        finishedFrame = Time::frameCount;
        finishedReal = Time::realtimeSinceStartup;
    }
    void Fire() { firedReal = Time::realtimeSinceStartup; }
    // Makes Fire callable by name. Tests that use Invoke("Fire") register the type first so that
    // the name can be found.
    static void Reflect(TypeBuilder<Waiter>& t) { t.method("Fire", &Waiter::Fire); }
    int64_t started = -1, finishedFrame = -1;
    double finishedReal = -1, firedReal = -1;
};

class FixedCounter : public Behaviour {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

}  // namespace

// A component whose Component part does not sit at its start: finding it by its other base
// moves the pointer.
struct Labelled {
    virtual ~Labelled() = default;
    int label = 0;
};
class LabelledBehaviour : public Labelled, public Behaviour {};

TEST_F(EngineTest, ComponentLookupsByBaseAndSideClassGiveEachObjectsOwnPart) {
    GameObject* first = Spawn("first");
    Recorder* recorder = first->AddComponent<Recorder>();
    auto* a = first->AddComponent<LabelledBehaviour>();
    auto* b = Spawn("second")->AddComponent<LabelledBehaviour>();
    GameObject* plain = Spawn("plain");
    plain->AddComponent<Recorder>();
    a->label = 1;
    b->label = 2;
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learned
        SCOPED_TRACE(pass);
        // The static_cast yields the address of the Labelled part, so equality shows that the
        // lookup returns an adjusted pointer and not the start of the Component part.
        EXPECT_EQ(first->GetComponent<Labelled>(), static_cast<Labelled*>(a));
        EXPECT_EQ(first->GetComponent<Labelled>()->label, 1);
        EXPECT_EQ(b->gameObject()->GetComponent<Labelled>()->label, 2);
        EXPECT_EQ(first->GetComponent<LabelledBehaviour>(), a);
        // Both components are Behaviours, and the one added first wins.
        EXPECT_EQ(first->GetComponent<Behaviour>(), recorder);
        EXPECT_EQ(first->GetComponents<Behaviour>(), (std::vector<Behaviour*>{recorder, a}));
        // This object has only a Recorder, so it must give null even though the same lookup
        // succeeded on other objects.
        EXPECT_EQ(plain->GetComponent<Labelled>(), nullptr);
        EXPECT_EQ(plain->GetComponent<LabelledBehaviour>(), nullptr);
    }
}

TEST_F(EngineTest, StartRunsBeforeFirstUpdateAlsoForObjectsMadeMidFrame) {
    auto* a = Spawn("a")->AddComponent<Recorder>();
    auto* sp = Spawn("spawner")->AddComponent<Spawner>();
    // Awake and OnEnable run inside AddComponent, before any frame has been stepped.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Step();
    ASSERT_NE(sp->spawned, nullptr);
    auto* late = sp->spawned->GetComponent<Recorder>();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(late->updates, 0) << "an object made during Update waits for its Start";
    Step();
    EXPECT_EQ(late->updates, 1);
    // late.Awake follows a.Update because the object is made during that Update, while its Start
    // waits for the second frame. The list has a.Update once although two frames ran, so it relies
    // on Recorder journaling only its first Update.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "late.Awake",
                                                   "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(EngineTest, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
    auto* go = Spawn("x");
    go->SetActive(false);
    // Added to an inactive object, the component does not even get Awake. Activation brings Awake,
    // but OnEnable and Start stay back while the component itself is disabled.
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    EXPECT_TRUE(Journal().empty());
    go->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"x.Awake"}));
    Step(3);
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start", "x.Update"}));
}

TEST_F(EngineTest, RemovalHappensAtEndOfFrameAndHandlesEmpty) {
    auto* parent = Spawn("parent");
    auto* child = Spawn("child", parent->transform());
    auto* rec = child->AddComponent<Recorder>();
    // These handles turn false once their target is gone, so they can be tested after the frame,
    // when the raw pointers must no longer be used.
    Ref<GameObject> hp(parent), hc(child);
    Ref<Recorder> hr(rec);
    Destroy(parent);
    EXPECT_TRUE(hp && hc && hr) << "still there until the frame ends";
    Step();
    // Destroying the parent takes the child and the child's component with it.
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(Journal().back(), "child.OnDestroy");
    EXPECT_EQ(Find("child"), nullptr);

    auto* delayed = Spawn("delayed");
    Ref<GameObject> hd(delayed);
    Time::timeScale = 0.5f;
    Destroy(delayed, 1.f);  // 1 s of scaled time = 2 real seconds
    // At half speed 1.9 s of frames gives 0.95 s of scaled time, short of the delay. The next 0.2
    // s brings it to 1.05 s.
    StepSeconds(1.9, 0.1);
    EXPECT_TRUE(hd);
    StepSeconds(0.2, 0.1);
    EXPECT_FALSE(hd);
}

TEST_F(EngineTest, DelayedCallsAndSequencesCountScaledTime) {
    auto* w = Spawn("w")->AddComponent<Waiter>();
    RegisterType<Waiter, Behaviour>("Waiter");
    Time::timeScale = 0.5f;
    // Three scaled seconds at half speed take six real ones, so nothing may have happened after
    // 5.9 s and both must be done by 6.1 s.
    w->Invoke("Fire", 3.f);
    w->StartCoroutine(w->Seq(3.0, false));
    const double dt = 0.02;
    StepSeconds(5.9, dt);
    EXPECT_LT(w->firedReal, 0);
    EXPECT_LT(w->finishedReal, 0);
    StepSeconds(0.2, dt);
    // A wait ends on the first frame at or after its due time, so it can be late by up to one
    // frame but not early.
    EXPECT_NEAR(w->firedReal, 6.0, dt + 1e-9);
    EXPECT_NEAR(w->finishedReal, 6.0, dt + 1e-9);
    EXPECT_GE(w->firedReal, 6.0 - 1e-9);
}

TEST_F(EngineTest, TinyWaitLastsOneFrameAndRealTimeIgnoresScale) {
    auto* w = Spawn("w")->AddComponent<Waiter>();
    Step();
    // The wait is far shorter than a frame, yet it must still resume on the next frame and not at
    // once.
    w->StartCoroutine(w->Seq(0.0001, false));
    int64_t begun = Time::frameCount;
    Step();
    EXPECT_EQ(w->finishedFrame, begun + 1);

    auto* r = Spawn("r")->AddComponent<Waiter>();
    // At this scale one scaled second would take ten million real ones, so finishing after about 1
    // s shows that the scale is ignored.
    Time::timeScale = 0.0000001f;
    r->StartCoroutine(r->Seq(1.0, true));
    double start = Time::realtimeSinceStartup;
    StepSeconds(1.1, 0.05);
    EXPECT_NEAR(r->finishedReal - start, 1.0, 0.05 + 1e-9);
}

TEST_F(EngineTest, SequencesAndCallsEndWithTheirObject) {
    RegisterType<Waiter, Behaviour>("Waiter");
    auto* go = Spawn("w");
    auto* w = go->AddComponent<Waiter>();
    w->StartCoroutine(w->Seq(1.0, false));
    w->Invoke("Fire", 1.f);
    EXPECT_EQ(engine->runningCoroutineCount(), 1u);
    go->SetActive(false);  // deactivation stops sequences, not delayed calls
    EXPECT_EQ(engine->runningCoroutineCount(), 0u);
    StepSeconds(1.5);
    EXPECT_GT(w->firedReal, 0) << "a delayed call survives deactivation";
    EXPECT_LT(w->finishedReal, 0);

    auto* go2 = Spawn("w2");
    auto* w2 = go2->AddComponent<Waiter>();
    w2->StartCoroutine(w2->Seq(1.0, false));
    w2->Invoke("Fire", 1.f);
    Destroy(go2);
    // Removal happens at the end of the frame, so the counts are checked after this step.
    Step();
    EXPECT_EQ(engine->runningCoroutineCount(), 0u);
    EXPECT_EQ(engine->pendingInvokeCount(), 0u);
    StepSeconds(1.5);  // nothing fires on freed memory (the sanitizer run checks it)
}

TEST_F(EngineTest, PhysicsStepsFollowFixedDeltaTime) {
    struct Case {
        float timeScale, fixedDelta;
        int expectedPerSecond;
    };
    // Steps per second are the time scale divided by the step length: 1 / 0.02 and 0.01 / 0.0002
    // both give 50, while the tiny scale gathers far too little time for even one step.
    for (Case c : {Case{1.f, 0.02f, 50}, Case{0.01f, 0.0002f, 50}, Case{0.0000001f, 0.02f, 0}}) {
        auto* counter = Spawn("c")->AddComponent<FixedCounter>();
        int hookSteps = 0;
        float stepLength = 0;
        // The hook holds this pass's local variables by reference, so it has to be cleared before
        // the loop body ends or the next frame would write to dead variables.
        engine->hooks.physicsStep.push_back([&](float dt) {
            ++hookSteps;
            stepLength = dt;
        });
        Time::timeScale = c.timeScale;
        Time::fixedDeltaTime = c.fixedDelta;
        StepSeconds(1.0);  // settles what was left over from the previous step length
        // Both counters restart together, so they can be compared exactly below. The count itself
        // may be off by one, depending on the fraction of a step carried over.
        counter->steps = hookSteps = 0;
        StepSeconds(1.0);
        EXPECT_NEAR(hookSteps, c.expectedPerSecond, 1) << "time scale " << c.timeScale;
        EXPECT_EQ(counter->steps, hookSteps);
        if (hookSteps) {
            EXPECT_FLOAT_EQ(stepLength, c.fixedDelta);
        }
        engine->hooks.physicsStep.clear();
        Destroy(counter->gameObject());
        Step();
    }
}

TEST_F(EngineTest, DeltaTimeIsCappedAndScaled) {
    Time::timeScale = 2.f;
    Step(1, 1.0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.f);
    // The 1 s frame is cut to a third of a second and then doubled by the time scale, while the
    // unscaled value stays uncut.
    EXPECT_FLOAT_EQ(Time::deltaTime, 2.f / 3.f);
    EXPECT_EQ(Time::frameCount, 1);
}

TEST_F(EngineTest, CopiedHierarchyReferencesPointIntoTheCopy) {
    auto* root = Spawn("rig");
    auto* gun = Spawn("gun", root->transform());
    auto* outside = Spawn("outside");
    auto* rr = root->AddComponent<Recorder>();
    auto* gr = gun->AddComponent<Recorder>();
    // The references mix targets inside the hierarchy, which must be redirected to the copy, with
    // one outside it, which must not.
    rr->target = gun;
    rr->peer = gr;
    rr->list = {Ref<GameObject>(gun), Ref<GameObject>(outside)};
    rr->speed = 7.f;
    gr->target = outside;
    // Drops the entries of the originals, so that only those of the copy are compared.
    Journal().clear();

    GameObject* copy = Instantiate(root, Vector3(10, 0, 0), IdentityRotation());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"rig(Clone).Awake", "rig(Clone).OnEnable", "gun.Awake", "gun.OnEnable"}))
        << "Awake runs inside Instantiate";
    auto* cr = copy->GetComponent<Recorder>();
    // Searched from the copy's own transform, because the scene now has two objects named "gun".
    // Only the copied root gets the "(Clone)" suffix.
    GameObject* copyGun = copy->transform()->Find("gun")->gameObject();
    EXPECT_EQ(cr->target.get(), copyGun);
    EXPECT_EQ(cr->peer.get(), copyGun->GetComponent<Recorder>());
    EXPECT_EQ(cr->list[0].get(), copyGun);
    EXPECT_EQ(cr->list[1].get(), outside) << "references outside the template stay";
    EXPECT_EQ(copyGun->GetComponent<Recorder>()->target.get(), outside);
    EXPECT_FLOAT_EQ(cr->speed, 7.f);
    EXPECT_EQ(copy->transform()->position(), Vector3(10, 0, 0));
    EXPECT_EQ(copy->name(), "rig(Clone)");
}

TEST_F(EngineTest, MessagesReachMatchingMethodsOnly) {
    auto* root = Spawn("root");
    auto* mid = Spawn("mid", root->transform());
    auto* leaf = Spawn("leaf", mid->transform());
    auto* r = root->AddComponent<Recorder>();
    auto* m = mid->AddComponent<Recorder>();
    auto* l = leaf->AddComponent<Recorder>();
    // The message goes to the sender itself and to each ancestor, so all three take 5.
    leaf->SendMessageUpwards("ApplyDamage", 5.f);
    EXPECT_FLOAT_EQ(r->damage, 5.f);
    EXPECT_FLOAT_EQ(m->damage, 5.f);
    EXPECT_FLOAT_EQ(l->damage, 5.f);
    mid->SendMessage("ApplyDamage", 2);  // an int widens to the float parameter
    // Damage adds up: 5 from the upward message plus 2 from this one.
    EXPECT_FLOAT_EQ(m->damage, 7.f);
    mid->SendMessage("ApplyDamage", std::string("x"));  // mismatch: silent
    mid->SendMessage("NoSuchMethod");
    EXPECT_FLOAT_EQ(m->damage, 7.f);
    root->BroadcastMessage("Ping");
    // The broadcast reaches the root and both descendants once each.
    EXPECT_EQ(r->pings + m->pings + l->pings, 3);
    root->SendMessage("Say", std::string("hello"));
    EXPECT_EQ(r->said, "hello");
}

TEST_F(EngineTest, SearchesSkipInactiveObjects) {
    auto* a = Spawn("a");
    a->SetTag("Enemy");
    auto* b = Spawn("b", a->transform());
    b->SetTag("Enemy");
    b->AddComponent<Recorder>();
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
    EXPECT_EQ(Find("a/b"), b);
    EXPECT_NE(FindObjectOfType<Recorder>(), nullptr);
    // Only `a` is switched off, but `b` sits below it and so drops out of every search as well.
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(Find("b"), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    // Passing true includes inactive objects; without it the same search finds nothing.
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(true), b->GetComponent<Recorder>());
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
}
