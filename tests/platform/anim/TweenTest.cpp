/*
 * Starts tweens on transforms and plain floats, steps frames past their end and checks the final
 * value, the completion callback and the handle. The engine's animation system advances the
 * tweens, on scaled time unless realTime is set, and that is why several tests change
 * Time::timeScale. A tween is tied to an object and ends without its callback when the object is
 * destroyed. The easing curves are checked on their own, without a scene.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Tween.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace platform;
using wildscope::testing::AnimFixture;

namespace {

class TweenTest : public AnimFixture {};

TEST_F(TweenTest, MoveEndsExactlyOnTargetInScaledAndRealTime) {
    struct Case {
        bool realTime;
        float timeScale;
    };
    // The last case stops scaled time altogether, so the crate can move only if the tween really
    // follows the real clock.
    for (Case c : {Case{false, 1.f}, Case{false, 2.f}, Case{true, 0.f}}) {
        SCOPED_TRACE(c.realTime ? "real time" : "scaled time");
        auto* go = Spawn("Crate");
        go->transform()->SetPosition({1.f, 0.f, 0.f});
        // These decimals have no exact binary form, so a result summed up from small steps would
        // likely miss the equality check below.
        const Vector3 target{1.1f, 2.3f, -7.7f};
        int done = 0;
        Time::timeScale = c.timeScale;
        TweenHandle h = Tween::MoveTo(*go->transform(), target, 1.f,
                                      {.realTime = c.realTime, .onComplete = [&] { ++done; }});
        // Half the tween's own clock: halfway along.
        double realHalf = c.realTime ? 0.5 : 0.5 / c.timeScale;
        // At scale 2 the one-second tween lasts 0.5 s of real time, so half of it is 0.25 s.
        // Halfway, y is 2.3 / 2 = 1.15.
        Seconds(realHalf);
        EXPECT_NEAR(go->transform()->position().y, 1.15f, 2e-2f);
        EXPECT_TRUE(h.running());
        // The extra 0.05 s makes sure the end is passed even if the frame sum falls slightly
        // short.
        Seconds(realHalf + 0.05);
        EXPECT_EQ(go->transform()->position(), target);  // exact, not merely close
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(h.running());
        // More frames after the end must not fire the callback again.
        Seconds(0.2);
        EXPECT_EQ(done, 1);
        Time::timeScale = 1.f;
        DestroyImmediate(go);
    }
}

TEST_F(TweenTest, ScaledTweenWaitsWhilePaused) {
    auto* go = Spawn("Crate");
    Time::timeScale = 0.f;
    Tween::MoveBy(*go->transform(), {0.f, 0.f, 4.f}, 0.5f);
    // Twice the tween's length in real time, so any use of the real clock would show as movement.
    Seconds(1.0);
    EXPECT_EQ(go->transform()->position(), Vector3(0.f));
    Time::timeScale = 1.f;
    Seconds(0.6);
    EXPECT_EQ(go->transform()->position(), Vector3(0.f, 0.f, 4.f));
}

TEST_F(TweenTest, TweenOnDestroyedObjectEndsQuietly) {
    auto* go = Spawn("Bird");
    auto* child = Spawn("Wing", go->transform());
    bool called = false;
    TweenHandle move = Tween::MoveTo(*child->transform(), {0.f, 10.f, 0.f}, 1.f, {.onComplete = [&] { called = true; }});
    // The callback holds a bare pointer to the child. That works because the tween is bound to the
    // parent and stops when the parent, and the child with it, is destroyed.
    TweenHandle value = Tween::Float(*go, 0.f, 1.f, 1.f, [child](float v) { child->transform()->SetLocalScale(Vector3(v)); },
                                     {.ease = Ease::OutQuad});
    Seconds(0.3);
    Destroy(go);
    // Longer than both tweens had left, so a callback that was still pending would have fired by
    // now.
    Seconds(1.5);
    EXPECT_FALSE(called);
    EXPECT_FALSE(move.running());
    EXPECT_FALSE(value.running());
    // Ended tweens are taken out of the system, not just marked as stopped.
    EXPECT_EQ(AnimationSystem::Find(*engine)->tweenCount(), 0u);
    move.Cancel();  // a handle to a finished tween is harmless
    move.Complete();
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, FloatSpringInRealTimeSettlesOnTarget) {
    auto* go = Spawn("Panel");
    std::vector<float> seen;
    Time::timeScale = 0.f;
    Tween::Float(*go, -200.f, 0.f, 0.5f, [&](float v) { seen.push_back(v); }, {.ease = Ease::Spring, .realTime = true});
    Seconds(0.6);
    // Fatal on purpose: back() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 0.f);
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 0.f);  // the spring overshoots on the way
}

TEST_F(TweenTest, RotateLookAtDelayChainCancelAndComplete) {
    auto* go = Spawn("Hunter");
    go->transform()->SetPosition({0.f, 0.f, 0.f});
    Tween::LookAt(*go->transform(), {5.f, 0.f, 0.f}, 0.2f,
                  {.ease = Ease::InOutSine, .onComplete = [go] {
                       // Chained from the callback: starts from where the first ended.
                       Tween::RotateTo(*go->transform(), Euler(0.f, 180.f, 0.f), 0.2f, {.delay = 0.1f});
                   }});
    // The turn ends at 0.2 s and the chained one waits 0.1 s more, so at 0.25 s the first result
    // still stands. The second runs from about 0.3 to 0.5 s and is over at the next check, at 0.7
    // s.
    Seconds(0.25);
    EXPECT_NEAR(go->transform()->forward().x, 1.f, 1e-4f);
    Seconds(0.45);
    EXPECT_NEAR(go->transform()->forward().z, -1.f, 1e-4f);

    TweenHandle a = Tween::MoveTo(*go->transform(), {0.f, 9.f, 0.f}, 1.f);
    Seconds(0.5);
    // Cancel leaves the object where it is, neither sent back nor moved on to the target.
    a.Cancel();
    float y = go->transform()->position().y;
    Seconds(0.5);
    EXPECT_EQ(go->transform()->position().y, y);

    int done = 0;
    TweenHandle b = Tween::ScaleTo(*go->transform(), Vector3(3.f), 5.f, {.onComplete = [&] { ++done; }});
    // Complete jumps to the target and calls onComplete at once, with no frame in between.
    b.Complete();
    EXPECT_EQ(go->transform()->localScale(), Vector3(3.f));
    EXPECT_EQ(done, 1);
    Tween::MoveBy(*go->transform(), {1.f, 0.f, 0.f}, 1.f);
    Tween::MoveBy(*go->transform(), {1.f, 0.f, 0.f}, 1.f);
    // Both moves run side by side on one transform. The cancelled and completed tweens from above
    // are no longer counted.
    EXPECT_EQ(Tween::CancelAll(*go->transform()), 2u);
}

TEST(Easing, EveryCurveRunsFromZeroToOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::OutBack, Ease::Spring}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(Evaluate(e, 0.f), 0.f, 1e-6f);
        // OutBack and Spring rise above 1 on the way, so only the ends are compared, not the range
        // between.
        EXPECT_NEAR(Evaluate(e, 1.f), 1.f, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 2.f), 1.f, 1e-6f);  // clamped
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
    // At one half the cubic gives 0.125 and the quadratic 0.25.
    EXPECT_LT(Evaluate(Ease::InCubic, 0.5f), Evaluate(Ease::InQuad, 0.5f));
}

}  // namespace
