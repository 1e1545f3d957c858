// The radar: where icons go for distances and headings, and the shipped gameplay HUD showing the
// level's animals.
#include <cmath>

#include "hud/InnerMap.h"
#include "hud/MapArrow.h"
#include "hud/MapCanvasController.h"
#include "hud/MapMarker.h"
#include "hud/MarkerGroup.h"
#include "level/LevelFixture.h"
#include "level/brenk_LevelsContoller.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiRect.h"

namespace {

using namespace platform;
using game::MapCanvasController;
using game::MapMarker;
using leveltest::Comp;
using leveltest::Object;
using nlohmann::json;

// Builds a small radar from JSON, or loads the shipped level, and reads back where the icons end
// up. To place icons, a test calls Build, adds markers with Animal and then steps, after which the
// ground distance to the player has become a position and opacity, or a hidden icon. Tests that
// build several radars call Fresh in between and make their markers anew.
class Radar : public leveltest::LevelFixture {
protected:
    // A radar on a map of radius 50 and a player at the origin facing north.
    void Build(json radarFields) {
        json playerObject = Object("Player");
        playerObject["tag"] = "Player";
        // The nesting matters: the inner map and the arrow must be children of the radar, and the
        // marker group a child of the inner map. An inner map 100 wide gives the radius of 50.
        Load({{"objects",
               {playerObject,
                Object("Canvas", {Comp("Canvas")},
                       {Object("Radar", {Comp("UiRect", {{"sizeDelta", {110, 110}}}), Comp("MapCanvasController", radarFields)},
                               {Object("InnerMap", {Comp("UiRect", {{"sizeDelta", {100, 100}}}), Comp("InnerMap")},
                                       {Object("MarkerGroup", {Comp("UiRect", {{"sizeDelta", {100, 100}}}), Comp("MarkerGroup")})}),
                                Object("MapArrow", {Comp("UiRect", {{"sizeDelta", {10, 10}}}), Comp("MapArrow")})})})}}});
        player = Find("Player");
        radar = MapCanvasController::Instance();
        ASSERT_TRUE(radar);
    }
    // Places the object before adding the marker, so the marker starts where it is meant to be.
    // Step before reading its icon.
    MapMarker* Animal(Vector3 at) {
        GameObject* go = Spawn("Animal");
        go->transform()->SetPosition(at);
        return go->AddComponent<MapMarker>();
    }
    static UiRect* IconRect(MapMarker* m) { return m->markerImage->gameObject()->GetComponent<UiRect>(); }

    // Both point into the world Build last loaded; after Fresh they are stale until Build runs
    // again.
    GameObject* player = nullptr;
    MapCanvasController* radar = nullptr;
};

TEST_F(Radar, IconsArePlacedHiddenOrPinnedByGroundDistance) {
    struct Case {
        const char* name;
        json fields;
        Vector3 at;
        bool visible;
        float x;
        float opacity;
    };
    // The default range is 10 and its rim lies 46.75 from the centre, so 7 / 10 * 46.75 = 32.725;
    // the height of 3 plays no part. Pinned icons stay at 46.75 and fade towards the outer range:
    // (20 - 15) / (20 - 10) = 0.5, while 19.5 would give 0.05 and is held at 0.3. At (8, 0, 8) the
    // distance is about 11.3, past both ranges. Scale 2 doubles the range, and 14 / 20 lands where
    // 7 / 10 does.
    const Case cases[] = {
        {"inside the range", json::object(), {7, 3, 0}, true, 32.725f, 1.f},
        {"beyond it, hidden", json::object(), {11, 0, 0}, false, 0, 0},
        {"pinned at the rim", {{"hideOutOfRadius", false}, {"maxRadarDistance", 20}}, {15, 0, 0}, true, 46.75f, 0.5f},
        {"pinned, faded to the floor", {{"hideOutOfRadius", false}, {"maxRadarDistance", 20}}, {19.5f, 0, 0}, true, 46.75f, 0.3f},
        {"beyond the pinning range", {{"hideOutOfRadius", false}, {"maxRadarDistance", 20}}, {21, 0, 0}, false, 0, 0},
        {"outer range not wider: hidden", {{"hideOutOfRadius", false}, {"maxRadarDistance", 10}}, {8, 0, 8}, false, 0, 0},
        {"scaled ranges", {{"scale", 2}}, {14, 0, 0}, true, 32.725f, 1.f},
    };
    for (const Case& c : cases) {
        Fresh();
        Build(c.fields);
        MapMarker* m = Animal(c.at);
        Step(2);
        ASSERT_TRUE(m->markerImage) << c.name;
        EXPECT_EQ(m->isVisible(), c.visible) << c.name;
        if (!c.visible) continue;
        EXPECT_NEAR(IconRect(m)->anchoredPosition.x, c.x, 1e-3f) << c.name;
        EXPECT_NEAR(IconRect(m)->anchoredPosition.y, 0.f, 1e-3f) << c.name;
        EXPECT_NEAR(m->markerImage->color.a, c.opacity, 1e-4f) << c.name;
    }
    // North of the player is up on the map; a marker switched off leaves the map.
    Fresh();
    Build(json::object());
    MapMarker* north = Animal({0, 0, 5});
    Step(2);
    // Half the range gives half the reach, 23.375, and north is positive y.
    EXPECT_NEAR(IconRect(north)->anchoredPosition.y, 5.f / 10.f * 46.75f, 1e-3f);
    north->isActive = false;
    Step();
    EXPECT_FALSE(north->isVisible());
}

TEST_F(Radar, EitherTheMapOrTheArrowTurnsWithThePlayer) {
    for (bool rotateMap : {false, true}) {
        Fresh();
        Build({{"rotateMap", rotateMap}});
        MapMarker* m = Animal({3, 0, 3});
        player->transform()->SetEulerAngles({0, 90, 0});
        Step(2);
        auto* mapRect = Find("Canvas/Radar")->GetComponent<UiRect>();
        auto* arrow = Find("Canvas/Radar/MapArrow")->GetComponent<UiRect>();
        // The map turns by 90, and arrow and icon take -90 to cancel it, as a child's rotation
        // adds to its parent's. The arrow's own rotation is thus -90 in both modes; what differs
        // is whether the map turns with it.
        if (rotateMap) {
            EXPECT_NEAR(mapRect->rotation, 90.f, 1e-3f);
            EXPECT_NEAR(arrow->rotation + mapRect->rotation, 0.f, 1e-3f) << "the arrow keeps its orientation";
            EXPECT_NEAR(IconRect(m)->rotation + mapRect->rotation, 0.f, 1e-3f) << "icons stay upright";
        } else {
            EXPECT_NEAR(mapRect->rotation, 0.f, 1e-3f);
            EXPECT_NEAR(arrow->rotation, -90.f, 1e-3f);
        }
    }
}

TEST_F(Radar, AMarkerWithoutRadarOrSpriteSaysSoAndItsIconGoesWithIt) {
    // No radar: the icon made at start is removed again.
    MapMarker* lone = Animal({1, 0, 1});
    Step();
    EXPECT_FALSE(lone->markerImage);
    EXPECT_TRUE(logs.Contains(" Please, specify the marker sprite."));
    Fresh();
    Build(json::object());
    MapMarker* m = Animal({2, 0, 2});
    Step(2);
    GameObject* icon = m->markerImage->gameObject();
    ASSERT_EQ(icon->transform()->parent()->gameObject()->name(), "MarkerGroup");
    Destroy(m->gameObject());
    Step();
    // The icon hangs under the map, not under the animal, so destroying the animal does not take
    // it along by hierarchy. It is looked up by path because the old pointer may be dead.
    EXPECT_EQ(Find("Canvas/Radar/InnerMap/MarkerGroup/Marker"), nullptr);
}

TEST_F(Radar, MissingPartsAreNamed) {
    // With no player and no children, each of the four lookups fails and logs its own message.
    Load({{"objects", {Object("Radar", {Comp("UiRect"), Comp("MapCanvasController")})}}});
    EXPECT_TRUE(logs.Contains("You must specify the player transform"));
    EXPECT_TRUE(logs.Contains("InnerMap component is missing from children"));
    EXPECT_TRUE(logs.Contains("MapArrow component is missing from children"));
    EXPECT_TRUE(logs.Contains("MerkerGroup component is missing. It must be a child of InnerMap"));
    Step(2);  // and the radar then does nothing
}

// The shipped level: the HUD radar carries one icon per placed animal, and those within range show.
TEST_F(Radar, TheGameplayHudShowsTheLevelsAnimals) {
    game::GlobalScripts::CurrLevelIndex = 0;
    ASSERT_TRUE(LoadScene("brenk_GamePlay"));
    Step(3);
    EXPECT_EQ(logs.ErrorCount(), 0u);
    MapCanvasController* hud = MapCanvasController::Instance();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->rotateMap);
    auto* ctl = game::brenk_LevelsContoller::instance.get();
    ASSERT_TRUE(ctl);
    int shown = 0;
    for (const auto& a : ctl->Animals) {
        ASSERT_TRUE(a);
        auto* marker = a->GetComponent<MapMarker>();
        ASSERT_TRUE(marker) << a->name();
        ASSERT_TRUE(marker->markerImage) << a->name();
        EXPECT_TRUE(marker->markerSprite) << "the radar icon art loads";
        // Animals out of range have an icon too, but a hidden one, so the total only has to be
        // above zero.
        if (marker->isVisible()) ++shown;
    }
    EXPECT_GT(shown, 0) << "the animals placed near the player are on the radar";
}

}  // namespace
