/*
 * Drives a state machine that is described in JSON and checks which state it is in and which clip
 * poses the body. Tests set parameters, step frames and read the current state; transitions are
 * taken during a frame, not inside the setter. Each clip holds the body at its own x, so the
 * position shows which clip is playing and whether a blend has finished. Further tests feed
 * malformed descriptions to the parser and controllers written inline in scene text, where the
 * error has to name the place or the culprit.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/anim/Animator.h"

using namespace platform;
using wildscope::testing::AnimFixture;
using wildscope::testing::HoldClip;

namespace {

// Idle and Run name no clip and play the one that bears their own name, while Attack plays Bite.
// Attack is also the name of the trigger that leads there. Its way back has no condition, only
// exitTime 1.0, so it leaves after Bite has played through once. The transition from "any" applies
// in whatever state the machine is.
const char* kDeerController = R"({
  "parameters": [{"name": "speed", "type": "float"}, {"name": "Attack", "type": "trigger"},
                 {"name": "alive", "type": "bool", "default": true}],
  "defaultState": "Idle",
  "states": [{"name": "Idle"}, {"name": "Run", "speed": 2},
             {"name": "Attack", "clip": "Bite", "loop": false}, {"name": "Dead", "clip": ""}],
  "transitions": [
    {"from": "Idle", "to": "Run", "duration": 0.2,
     "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.5}]},
    {"from": "Run", "to": "Idle", "duration": 0.2,
     "conditions": [{"parameter": "speed", "mode": "less", "threshold": 0.5}]},
    {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
    {"from": "Attack", "to": "Idle", "exitTime": 1.0, "duration": 0.1},
    {"from": "any", "to": "Dead", "conditions": [{"parameter": "alive", "mode": "equals", "value": false}]}
  ]})";

class AnimatorTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        deer = Spawn("Deer");
        body = Spawn("Body", deer->transform());
        animator = deer->AddComponent<Animator>();
        // The body sits at x 0 for Idle, 1 for Run and 3 for Bite, so a single number tells the
        // clips apart. Bite lasts half a second, the others one.
        animator->AddClip(HoldClip("Idle", "Deer/Body", 0.f));
        animator->AddClip(HoldClip("Run", "Deer/Body", 1.f));
        animator->AddClip(HoldClip("Bite", "Deer/Body", 3.f, 0.5f));
        std::string error;
        // The second argument is not opened as a file; it is the name that error messages begin
        // with.
        auto c = AnimatorController::ParseText(kDeerController, "deer.json", error);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // controller.
        ASSERT_TRUE(c) << error;
        animator->SetController(c);
    }
    float BodyX() const { return body->transform()->localPosition().x; }

    GameObject *deer = nullptr, *body = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, FloatParameterMovesBetweenIdleAndRun) {
    Step(1, kDt);
    EXPECT_EQ(animator->currentState(), "Idle");
    // Below the threshold of 0.5, so ten frames leave it in Idle.
    animator->SetFloat("speed", 0.4f);
    Seconds(0.1);
    EXPECT_EQ(animator->currentState(), "Idle");

    // Above the threshold. After one frame currentState already names the target, while the 0.2 s
    // blend is only beginning.
    animator->SetFloat("speed", 0.8f);
    Step(1, kDt);
    EXPECT_EQ(animator->currentState(), "Run");
    EXPECT_TRUE(animator->IsInTransition());
    Seconds(0.3);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(BodyX(), 1.f, 1e-5f);
    // Run plays at its state speed of 2 (one-second clip, 0.31 s in).
    EXPECT_NEAR(animator->currentNormalizedTime(), 0.62f, 3e-2f);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.8f);

    // Below 0.5 again. The 0.2 s fade back fits into the 0.3 s step, so the body is fully at
    // Idle's x.
    animator->SetFloat("speed", 0.f);
    Seconds(0.3);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_NEAR(BodyX(), 0.f, 1e-5f);
}

TEST_F(AnimatorTest, TriggerFiresOnceAndExitTimeReturns) {
    Step(1, kDt);
    animator->SetTrigger("Attack");
    EXPECT_TRUE(animator->GetTrigger("Attack"));
    int entries = 0;
    std::string last = animator->currentState();
    // 1.5 s is long enough for Bite to run its half second, return to Idle and start again if the
    // trigger were still set. Only changes into Attack are counted, not the frames spent there.
    for (int i = 0; i < 150; ++i) {
        Step(1, kDt);
        if (animator->currentState() == "Attack" && last != "Attack") ++entries;
        if (animator->currentState() == "Attack") {
            // Idle to Attack gives no duration, so it cuts: x is 3 from the first frame with
            // nothing of Idle mixed in.
            EXPECT_NEAR(BodyX(), 3.f, 1e-5f);
        }
        last = animator->currentState();
    }
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(animator->GetTrigger("Attack"));  // consumed by the transition
    EXPECT_EQ(animator->currentState(), "Idle");

    // A trigger no transition uses stays set until reset.
    animator->SetFloat("speed", 1.f);
    // Time to reach Run, whose own transition looks at speed alone, so the trigger set next has no
    // taker.
    Seconds(0.5);
    animator->SetTrigger("Attack");
    Seconds(0.2);
    EXPECT_EQ(animator->currentState(), "Run");
    EXPECT_TRUE(animator->GetTrigger("Attack"));
    animator->ResetTrigger("Attack");
    EXPECT_FALSE(animator->GetTrigger("Attack"));
}

TEST_F(AnimatorTest, AnyStateBoolDisabledAndUnknownParameters) {
    Step(1, kDt);
    // Parameters can be set on a disabled animator and are kept, but no transition is taken until
    // the first frame after it is enabled again.
    animator->SetEnabled(false);
    animator->SetBool("alive", false);
    Seconds(0.1);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetEnabled(true);
    Step(1, kDt);
    EXPECT_EQ(animator->currentState(), "Dead");
    Seconds(0.1);
    EXPECT_EQ(animator->currentState(), "Dead");  // an any-state transition does not re-enter its target

    // Setting the same unknown name twice gives one log entry, so a misspelt call made in each
    // frame does not flood the log.
    animator->SetFloat("sped", 1.f);
    animator->SetFloat("sped", 2.f);
    animator->SetBool("speed", true);  // wrong type
    EXPECT_EQ(logs.Count("'sped'"), 1u);
    EXPECT_TRUE(logs.Contains("another type"));
}

TEST(AnimatorControllerParse, MalformedDescriptionsNameFileAndPlace) {
    struct Case {
        const char* json;
        const char* where;
    };
    // The second string is the JSON path of the value at fault, except for the last case, which is
    // not JSON and has no path. The transition to Z carries an exitTime so that its target is the
    // only mistake. The transition with neither condition nor exitTime is refused as a whole.
    const Case cases[] = {
        {"[1]", "$"},
        {R"({"states": []})", "$.states"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "$.defaultState"},
        {R"({"parameters": [{"name": "p", "type": "int"}], "states": [{"name": "A"}]})", "$.parameters[0].type"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]})",
         "$.transitions[0].to"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
            "conditions": [{"parameter": "q", "mode": "greater"}]}]})",
         "$.transitions[0].conditions[0].parameter"},
        {R"({"parameters": [{"name": "b", "type": "bool"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "b", "mode": "greater"}]}]})",
         "$.transitions[0].conditions[0].mode"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "$.transitions[0]"},
        {"{not json", "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refused description yields no controller at all, and the message starts with the name
        // passed in.
        EXPECT_FALSE(AnimatorController::ParseText(c.json, "animators/bad.json", error)) << c.json;
        EXPECT_NE(error.find("animators/bad.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

class AnimatorSceneTest : public AnimFixture {};

TEST_F(AnimatorSceneTest, InlineControllerFieldAndItsErrors) {
    std::string error;
    // The controller is written in place of an asset reference. Rest is the second state, so
    // starting there shows that defaultState is honoured. "equals" without a value compares with
    // true: the machine waits in Rest until go is set. The states run even though the animator has
    // no clips.
    auto made = LoadText(R"({"objects": [{"name": "Boar", "components": [{"type": "Animator", "fields": {
        "controller": {"parameters": [{"name": "go", "type": "bool"}], "defaultState": "Rest",
                       "states": [{"name": "Walk"}, {"name": "Rest"}],
                       "transitions": [{"from": "Rest", "to": "Walk",
                                        "conditions": [{"parameter": "go", "mode": "equals"}]}]}}}]}]})",
                         &error);
    ASSERT_EQ(made.size(), 1u) << error;
    auto* a = made[0]->GetComponent<Animator>();
    Step(1, kDt);
    EXPECT_EQ(a->currentState(), "Rest");
    a->SetBool("go", true);
    Step(1, kDt);
    EXPECT_EQ(a->currentState(), "Walk");

    // An error inside the inline controller refuses the scene text as a whole, so no object is
    // returned.
    made = LoadText(R"({"objects": [{"name": "Sow", "components": [{"type": "Animator", "fields": {
        "controller": {"states": [{"name": "Walk"}], "transitions": [{"from": "Nowhere", "to": "Walk"}]}}}]}]})",
                    &error);
    EXPECT_TRUE(made.empty());
    EXPECT_NE(error.find("Nowhere"), std::string::npos) << error;
}

}  // namespace
