// The small HUD widgets: bars, the frame-time read-out, the icon hidden by a panel, the corpse
// that removes itself, the shine sweep and the start-up diagnostic.
#include "hud/DestroyObject.h"
#include "hud/HideIcon.h"
#include "hud/ShiningItem.h"
#include "hud/fillerimg.h"
#include "hud/fillimage.h"
#include "hud/fpsDisplay.h"
#include "hud/testingarray.h"
#include "level/LevelFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/KeyValueStore.h"
#include "platform/ui/Image.h"

namespace {

using namespace platform;
using leveltest::Comp;
using leveltest::Object;
using leveltest::Ref;
using nlohmann::json;

// Adds nothing to the base fixture, which supplies the scene loading, stepping, lookup and log
// capture used below.
class Widgets : public leveltest::LevelFixture {};

TEST_F(Widgets, BarsFillOnTheirClocks) {
    // Both bars start empty and drive the Image on their own object; only the first has items to
    // hide when it fills.
    Load({{"objects",
           {Object("Bar", {Comp("UiRect"), Comp("Image", {{"type", "Filled"}, {"fillAmount", 0}}),
                           Comp("fillimage", {{"image", {{"ref", "Bar"}, {"component", "Image"}}},
                                              {"ItemsToDisable", {Ref("Hint"), Ref("Arrow")}}})}),
            Object("Hint"), Object("Arrow"),
            Object("Slow", {Comp("UiRect"), Comp("Image", {{"type", "Filled"}, {"fillAmount", 0}}),
                            Comp("fillerimg", {{"img", {{"ref", "Slow"}, {"component", "Image"}}}})})}}});
    // Keep the pointers from here: Find no longer returns the bar once it is hidden, yet its fill
    // is still read after that.
    auto* bar = Find("Bar")->GetComponent<Image>();
    auto* slow = Find("Slow")->GetComponent<Image>();
    StepSeconds(4.0, 0.02);
    // The two clocks differ: 4 s of 8 gives 0.5 here, 4 s of 10 gives 0.4 for the slow bar.
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.01f);
    EXPECT_NEAR(slow->fillAmount, 0.4f, 0.01f);
    // 8.1 s in total, just past the first bar's end, while the slow one is still filling.
    StepSeconds(4.1, 0.02);
    // Full after 8 s: the bar and its items hide, and it starts from empty when shown again.
    EXPECT_FALSE(Find("Bar"));
    EXPECT_FALSE(Find("Hint"));
    EXPECT_FALSE(Find("Arrow"));
    // One log line for each hidden item, Hint and Arrow.
    EXPECT_EQ(logs.Count("item false"), 2u);
    EXPECT_EQ(bar->fillAmount, 0.f);
    // 11.1 s in total, past the slow bar's 10 s, so a fill that kept growing or started over would
    // show.
    StepSeconds(3.0, 0.02);
    EXPECT_FLOAT_EQ(slow->fillAmount, 1.f) << "the slow bar stays full";
}

TEST_F(Widgets, FrameTimeReadOutAtFiftyFramesASecondAndItsSetting) {
    EXPECT_EQ(game::fpsDisplay::Format(0.02f), "20.0 ms (50 fps)");
    GameObject* go = Spawn("Fps");
    auto* fps = go->AddComponent<game::fpsDisplay>();
    // 200 frames give the smoothed value time to settle on the frame length.
    Step(200, 0.02);
    EXPECT_NEAR(fps->smoothedDeltaTime(), 0.02f, 1e-5f);
    EXPECT_EQ(game::fpsDisplay::Format(fps->smoothedDeltaTime()), "20.0 ms (50 fps)");
    // Slow motion slows the world, not the frames: the read-out counts real seconds.
    platform::Time::timeScale = 0.01f;
    // At this scale a 0.02 s frame is 0.0002 s of game time; a read-out on scaled time would head
    // for 0.2 ms.
    Step(200, 0.02);
    platform::Time::timeScale = 1.f;
    EXPECT_EQ(game::fpsDisplay::Format(fps->smoothedDeltaTime()), "20.0 ms (50 fps)");
    // Shown only while the saved setting asks for it.
    EXPECT_FALSE(game::fpsDisplay::Shown());
    KeyValueStore::Current().SetInt(game::fpsDisplay::kShowKey, 1);
    EXPECT_TRUE(game::fpsDisplay::Shown());
    Step();
}

TEST_F(Widgets, PanelHidesItsIconWhileOpen) {
    GameObject* icon = Spawn("Icon");
    GameObject* panel = Spawn("Panel");
    // Inactive first, so that the icon is assigned before the panel is first shown.
    panel->SetActive(false);
    panel->AddComponent<game::HideIcon>()->icon = icon;
    panel->SetActive(true);
    EXPECT_FALSE(icon->activeSelf());
    panel->SetActive(false);
    EXPECT_TRUE(icon->activeSelf());
}

TEST_F(Widgets, CorpseRemovesItselfAfterFiveSeconds) {
    GameObject* corpse = Spawn("Corpse");
    corpse->AddComponent<game::DestroyObject>();
    // 4.9 s and then 5.1 s bracket the five-second limit.
    StepSeconds(4.9, 0.02);
    EXPECT_TRUE(Find("Corpse"));
    StepSeconds(0.2, 0.02);
    EXPECT_FALSE(Find("Corpse"));
}

TEST_F(Widgets, ShineSweepsFromMinToMaxAndStartsAgain) {
    GameObject* go = Spawn("Badge");
    auto* shine = go->AddComponent<game::ShiningItem>();
    shine->Min = -0.5f;
    shine->Max = 1.5f;
    Step(1, 0.1);
    EXPECT_FLOAT_EQ(shine->materialFloat("_Width"), 0.2f);
    Step(4, 0.1);
    // The sweep covers 2.0 in about a second, 0.2 a frame, so the tolerance allows one frame
    // either side of the midpoint.
    EXPECT_NEAR(shine->materialFloat("_TimeController"), 0.5f, 0.21f) << "halfway after half the sweep";
    Step(6, 0.1);
    // 1.1 s in, the value rests at Max during the pause.
    EXPECT_FLOAT_EQ(shine->materialFloat("_TimeController"), 1.5f) << "at the end of the sweep";
    Step(3, 0.1);
    EXPECT_LT(shine->materialFloat("_TimeController"), 0.5f) << "a new sweep after the pause";
    shine->SetEnabled(false);
    const float frozen = shine->materialFloat("_TimeController");
    // Half a second would move a running sweep by about 1.0.
    Step(5, 0.1);
    EXPECT_FLOAT_EQ(shine->materialFloat("_TimeController"), frozen) << "a disabled item does not sweep";
}

TEST_F(Widgets, DiagnosticLogsItsExtremes) {
    Spawn("Diag")->AddComponent<game::testingarray>();
    Step();
    for (const char* line : {"min23", "max98", "secondmin23", "secondmax76"}) EXPECT_TRUE(logs.Contains(line)) << line;
}

}  // namespace
