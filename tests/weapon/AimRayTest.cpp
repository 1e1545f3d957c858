// The aim ray: colour, zone word and distance under the crosshair.
#include <gtest/gtest.h>

#include "ShotFixture.h"
#include "weapon/camRAy.h"
#include "weapon/follow.h"

namespace wildscope::testing {
namespace {

using namespace platform;

// Puts the three UI parts and the ray on bare objects and links them by hand, so no scene is
// loaded. The eye stays unturned at the origin, which makes +Z the line of the crosshair.
class AimRayTest : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        GameObject* ui = Spawn("UI");
        aim = Spawn("Aim", ui->transform())->AddComponent<platform::Image>();
        distance = Spawn("Distance", ui->transform())->AddComponent<platform::Text>();
        zone = Spawn("Zone", ui->transform())->AddComponent<platform::Text>();
        GameObject* eye = Spawn("FPSCamera");
        ray = eye->AddComponent<game::camRAy>();
        ray->simpleAim = aim;
        ray->showDistance = distance;
        ray->BodyDetectiontext = zone;
    }
    platform::Image* aim = nullptr;
    platform::Text* distance = nullptr;
    platform::Text* zone = nullptr;
    game::camRAy* ray = nullptr;
};

TEST_F(AimRayTest, GreenWithZoneAndDistanceOnATargetRedOtherwise) {
    struct Case {
        const char* what;
        bool target;
        const char* tag;
        float z;
    };
    const Case cases[] = {
        {"head zone", true, "Head", 153.f},
        {"brain zone", true, "Brain", 42.4f},
        {"a tree", false, "Untagged", 20.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* thing = c.target ? Zone("Thing", c.tag, Vector3(0, 0, c.z)) : Obstacle("Thing", Vector3(0, 0, c.z));
        // followChk is static and keeps its value from one case to the next; clearing it means
        // that a true below was set in this frame.
        game::follow::followChk = false;
        Step(1);
        if (c.target) {
            EXPECT_EQ(aim->color, Color::green());
            EXPECT_TRUE(game::follow::followChk);
            EXPECT_TRUE(distance->enabled());
            // The label is rounded to whole metres: 42.4 reads "42M" and 153 reads "153M".
            EXPECT_EQ(distance->text, std::to_string(static_cast<int>(std::lround(c.z))) + "M");
            EXPECT_TRUE(zone->enabled());
            std::string word = c.tag;
            // The label shows the tag in capitals, so "Head" is expected as "HEAD".
            for (char& ch : word) ch = static_cast<char>(std::toupper(ch));
            EXPECT_EQ(zone->text, word);
        } else {
            EXPECT_EQ(aim->color, Color::red());
            EXPECT_FALSE(game::follow::followChk);
            EXPECT_FALSE(distance->enabled());
            EXPECT_FALSE(zone->enabled());
        }
        // Taken away, with a frame to let it go, so that a single object stands on the ray in each
        // case.
        platform::Destroy(thing);
        Step(1);
    }
}

TEST_F(AimRayTest, OpenSkyUnderTheCrosshairIsNoTarget) {
    // Off the animal into the sky: a green left over from the animal would make the next shot a
    // follow shot into nothing.
    GameObject* z = Zone("HeadZone", "Head", Vector3(0, 0, 50));
    Step(1);
    // The green has to be seen first: without it, the red below could come from a ray that never
    // found the zone.
    ASSERT_EQ(aim->color, Color::green());
    platform::Destroy(z);
    Step(2);
    EXPECT_EQ(aim->color, Color::red()) << "a shot now is plain";
    EXPECT_FALSE(distance->enabled());
    EXPECT_FALSE(zone->enabled());
}

}  // namespace
}  // namespace wildscope::testing
