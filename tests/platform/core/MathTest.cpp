/*
 * Pins down the conventions the math helpers follow: rotation directions, clamping, angle wrapping
 * and the bounds of random ranges. Each case is a small calculation with a known answer.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

using namespace platform;

static void ExpectVec(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerConventions) {
    ExpectVec(Euler(0, 90, 0) * Vec::forward, Vec::right);   // positive yaw turns +Z toward +X
    ExpectVec(Euler(90, 0, 0) * Vec::forward, Vec::down);    // positive pitch looks down
    ExpectVec(Euler(0, 0, 90) * Vec::right, Vec::up);        // roll turns +X toward +Y
    // Different angle triples can describe the same rotation, so the round trip compares rotations
    // and asks of the angles only that they lie from 0 up to, but not including, 360.
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(350, 181, 5), Vector3(0, 270, 0), Vector3(45, 0, 359)}) {
        Vector3 back = EulerAngles(Euler(e));
        Quaternion a = Euler(e), b = Euler(back);
        EXPECT_LT(Angle(a, b), 0.01f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
    }
}

TEST(MathTest, BlendsClampAndAnglesTakeTheShortWay) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
    // The short way from 350 to 10 is +20, so halfway is 360, which is not wrapped to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    ExpectVec(Lerp(Vec::zero, Vec::one, 5), Vec::one);
}

TEST(MathTest, RandomRanges) {
    Random::InitState(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper bound, while the float range may reach it.
        int v = Random::Range(0, 4);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 4);
        sawLow |= v == 0;
        float f = Random::Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(Random::Range(6, 2), 6);
    Random::InitState(3);
    int a = Random::Range(0, 1000000);
    // The same seed must repeat the same draw.
    Random::InitState(3);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}
