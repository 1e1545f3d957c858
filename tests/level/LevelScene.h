/*
 * Turns a handful of counts into the scene JSON that LevelFixture::Load takes. A test adjusts
 * fields of LevelScene, calls Build and loads the result; PointOf then maps a placed animal back
 * to the index of its spawn point. Objects refer to each other by path text, so renaming one in
 * Build means changing the matching Ref strings and the names the tests look up. The top-level
 * order is part of the contract, because the timer must exist before the level controller starts.
 */
#pragma once
// A small gameplay scene built in code: timer, level manager and level
// controller in the order the level needs, a row of spawn points, animal
// templates shaped like the generated ones, and fifteen inactive mission
// level objects with their own spawn points.
#include <numeric>
#include <string>
#include <vector>

#include "LevelFixture.h"

namespace leveltest {

// Template i: "Animal i" > "Body" (its look) > the three organ objects, each
// with an inactive marker as first child.
inline json AnimalTemplate(int i, const std::string& material) {
    // Name and tag are passed separately because they differ: the brain is named "Brain Prefeb"
    // but tagged "Brain", the lungs "LungAnim" but tagged "Lungs".
    auto organ = [](const std::string& name, const std::string& tag, const std::string& marker) {
        json o = Object(name, json::array(),
                        json::array({Inactive(Object(marker, json::array({Comp("MeshRenderer",
                                                                      {{"materials", json::array({{{"asset",
                                                                          "materials/organ_marker.json"}}})}})})))}));
        o["tag"] = tag;
        return o;
    };
    json body = Object("Body",
                       json::array({Comp("MeshRenderer", {{"materials", json::array({{{"asset", material}}})}})}),
                       json::array({organ("Brain Prefeb", "Brain", "BrainMarker"), organ("Heart", "Heart", "HeartMarker"),
                                    organ("LungAnim", "Lungs", "LungMarker")}));
    json a = Object("Animal " + std::to_string(i), json::array(), json::array({body}));
    // Placed copies carry this tag too, which is how the mission test finds them by a tag search.
    a["tag"] = "Enemy";
    return a;
}

// The fields are knobs to set before Build. The defaults give each hunting level 3 animals on 10
// points, so placement has room to spare.
struct LevelScene {
    int spawnPoints = 10;
    // Keep at least 5, since the missions refer to "Animal 3" and "Animal 4"; level 12 needs the
    // full 13 because it copies template 12.
    int templates = 13;
    // One entry for each of the levels 0 to 14. Levels from 15 on take their total from a mission
    // object instead.
    std::vector<int> targetCount = std::vector<int>(15, 3);
    // Each level gets its own limit, so a wrong index shows up: level 4 reads 104 s, level 29
    // reads 129 s.
    std::vector<float> timeCount = [] {
        std::vector<float> t(30);
        for (int i = 0; i < 30; ++i) t[static_cast<size_t>(i)] = 100.f + static_cast<float>(i);
        return t;
    }();
    // Picks the mission whose total a level from 15 on reads, whatever the level: with 2 the total
    // is MissionTotal(2) = 12 for level 15 and level 29 alike.
    int managerIndex = 0;
    // A mission places at most 2 + 2 = 4 animals, so 6 points are enough; a test lowers this to
    // force a shortage.
    int missionSpawnPoints = 6;
    // Mission k places kinds {3, 4} with counts {1 + k % 2, 2}.
    static std::vector<int> MissionCounts(int k) { return {1 + k % 2, 2}; }
    // Total_TargetCount of mission k, distinct per mission so tests can tell which one was read.
    static int MissionTotal(int k) { return 10 + k; }

    // Only reads the fields, so one LevelScene can be built again for each case of a loop.
    json Build() const {
        json objects = json::array();
        json levels = json::array();
        for (int k = 0; k < 15; ++k) levels.push_back(Ref("Missions/Mission " + std::to_string(k)));
        objects.push_back(Object("Timer", json::array({Comp("Timer")})));
        objects.push_back(Object("LevelManager", json::array({Comp(
                                                     "brenk_Level_Managerss",
                                                     {{"levels", levels}, {"Environment", Ref("Environment")},
                                                      {"index", managerIndex}})})));
        // Stays at index 2, behind the timer at 0: a test swaps these two entries by position to
        // show what the order protects.
        objects.push_back(Object("LevelController",
                                 json::array({Comp("brenk_LevelsContoller",
                                                   {{"Targets_Root", Ref("Spawns")},
                                                    {"Player_Root", Ref("PlayerSpawns")},
                                                    {"TargetsObject", Ref("Templates")},
                                                    {"TimeCount", timeCount},
                                                    {"TargetCount", targetCount},
                                                    {"infraimg", Ref("Gauge")},
                                                    {"DummyMaterials", json::array({{{"asset", "materials/lion_thermal.json"}},
                                                                                    {{"asset", "materials/deer_thermal.json"}},
                                                                                    {{"asset", "materials/bear_thermal.json"}},
                                                                                    {{"asset", "materials/boar_thermal.json"}}})},
                                                    {"StandredMaterial", json::array({{{"asset", "materials/lion.json"}},
                                                                                      {{"asset", "materials/deer.json"}},
                                                                                      {{"asset", "materials/bear.json"}},
                                                                                      {{"asset", "materials/boar.json"}}})}})})));
        json spawns = json::array();
        // The 10 m step must match the divisor in PointOf.
        for (int i = 0; i < spawnPoints; ++i)
            spawns.push_back(At(Object("P" + std::to_string(i)), static_cast<float>(i) * 10.f, 0, 0));
        objects.push_back(Object("Spawns", json::array(), spawns));
        objects.push_back(Object("PlayerSpawns", json::array(), json::array({At(Object("Start"), 0, 0, -50)})));
        json templ = json::array();
        for (int i = 0; i < templates; ++i)
            templ.push_back(AnimalTemplate(i, i == 12 ? "materials/hippopotamus.json" : "materials/lion.json"));
        // The inactive root keeps the templates out of the level; otherwise they would be counted
        // beside their copies in searches by tag.
        objects.push_back(Inactive(Object("Templates", json::array(), templ)));
        // Starts inactive, so finding it after the start proves that the start switched it on.
        // Scenery begins active for the opposite check.
        objects.push_back(Inactive(Object("Environment")));
        objects.push_back(Object("Scenery"));
        objects.push_back(Object("Gauge", json::array({Comp("Image")})));

        json missions = json::array();
        for (int k = 0; k < 15; ++k) {
            const std::string name = "Mission " + std::to_string(k);
            json points = json::array();
            // Z carries the mission number: the points of mission 5 lie at z = 505, away from the
            // common points at z = 0.
            for (int i = 0; i < missionSpawnPoints; ++i)
                points.push_back(At(Object("M" + std::to_string(i)), static_cast<float>(i) * 10.f, 0, 500.f + k));
            // Counts and kinds pair up by position: mission 5 has counts {2, 2}, so two copies of
            // Animal 3 and two of Animal 4.
            json mc = Comp("MissionController",
                           {{"Targets_Root", Ref("Missions/" + name + "/Spawns")},
                            {"Total_TargetCount", MissionTotal(k)},
                            {"TargetCount", MissionCounts(k)},
                            {"TargetsObject", json::array({Ref("Templates/Animal 3"), Ref("Templates/Animal 4")})},
                            {"EnableObjects", json::array({Ref("Missions/" + name + "/Extra")})},
                            {"DisableObjects", json::array({Ref("Scenery")})}});
            missions.push_back(Inactive(Object(name, json::array({mc}),
                                      json::array({Object("Spawns", json::array(), points),
                                                   Inactive(Object("Extra"))}))));
        }
        // The parent stays active, so activating a single mission object is enough to bring it
        // into the level.
        objects.push_back(Object("Missions", json::array(), missions));
        return {{"objects", objects}};
    }
};

// Index of the spawn point an animal stands on (points are 10 m apart along X).
inline int PointOf(const platform::GameObject* go) {
    // Rounds rather than truncates, so a position of 29.999 still gives point 3 and not 2.
    return static_cast<int>(std::lround(go->transform()->position().x / 10.f));
}

}  // namespace leveltest
