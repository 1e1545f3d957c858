// Touches: phases, finger ids, deltas and taps, through the feed and the engine frame.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "platform/input/TouchTracker.h"

namespace inputtest {
namespace {

TEST_F(InputFixture, TouchPhasesAcrossFrames) {
    InputSystem::BeginTouch(7, {100, 200});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.position, Vector2(100, 200));
    EXPECT_EQ(t.deltaPosition, Vector2(0, 0));

    InputSystem::MoveTouch(7, {110, 190});
    InputSystem::MoveTouch(7, {120, 230});
    Step();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(120, 230));
    EXPECT_EQ(t.deltaPosition, Vector2(20, 30));  // the whole frame's movement

    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    InputSystem::EndTouch(7);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 230));  // ends where it last was
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFixture, FingerIdsAreReusedAndQuickTouchesShowEveryPhase) {
    InputSystem::BeginTouch(1, {10, 10});
    InputSystem::BeginTouch(2, {500, 10});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    InputSystem::EndTouch(1, /*canceled=*/true);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    // Down and up between two frames: Began, then Ended; the free id 0 is taken again.
    InputSystem::BeginTouch(3, {300, 300});
    InputSystem::EndTouch(3);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 1);

    // Out of range reads an empty touch and says so.
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);
    EXPECT_TRUE(logs.Contains("GetTouch(5)"));
}

TEST_F(InputFixture, QuickTapsNearbyCountUp) {
    auto tap = [this](Vector2 at) {
        InputSystem::BeginTouch(1, at);
        Step();
        int count = Input::GetTouch(0).tapCount;
        InputSystem::EndTouch(1);
        Step(2);
        return count;
    };
    EXPECT_EQ(tap({200, 200}), 1);
    EXPECT_EQ(tap({205, 198}), 2);
    EXPECT_EQ(tap({200, 200}), 3);
    EXPECT_EQ(tap({600, 200}), 1);  // too far
    Step(60);
    EXPECT_EQ(tap({600, 200}), 1);  // too late
}

TEST(TouchTrackerTest, EventsAfterAQuickEndWaitTheirTurn) {
    TouchTracker tr;
    TouchTracker::Key k{TouchTracker::Source::Platform, 1, 9};
    // Down, up, down again and a move, all before one frame: each frame shows one step of it.
    tr.Down(k, {1, 1});
    tr.Up(k, {1, 1});
    tr.Down(k, {5, 5});
    tr.Move(k, {6, 8});
    std::vector<TouchPhase> phases;
    for (int f = 0; f < 4; ++f) {
        tr.Advance(f / 60.0);
        for (const Touch& t : tr.touches()) phases.push_back(t.phase);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                               TouchPhase::Stationary}));
    ASSERT_EQ(tr.touches().size(), 1u);
    EXPECT_EQ(tr.touches()[0].position, Vector2(6, 8));
}

}  // namespace
}  // namespace inputtest
