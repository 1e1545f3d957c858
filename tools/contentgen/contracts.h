// Names the game and the content generator agree on: asset paths, animal kinds,
// hit-zone tags, organ object names and clip names. Header-only so gameplay code,
// the generator and tests share one list. Link the CMake target
// `contentgen_contracts` and include "contentgen/contracts.h".
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace contentgen::contract {

// Animal kinds, one model per kind: models/animals/<kind>.glb.
inline constexpr std::array<std::string_view, 14> kAnimalKinds = {
    "lion", "deer",  "dinosaur", "wolf",     "rhinoceros", "stag", "boar",
    "bear", "zebra", "hippopotamus", "elephant", "pig", "fox", "dog"};

// Kinds that chase and bite: they also carry the "Attack" clip.
inline constexpr std::array<std::string_view, 8> kAggressiveKinds = {
    "lion", "dinosaur", "wolf", "rhinoceros", "boar", "bear", "hippopotamus", "dog"};

inline constexpr bool isAggressive(std::string_view kind) {
  for (auto k : kAggressiveKinds)
    if (k == kind) return true;
  return false;
}

// Hit-zone tags, in the order the shot rating tests them.
inline constexpr std::array<std::string_view, 5> kZoneTags = {"Head", "Brain", "Heart", "Lungs", "Body"};
inline constexpr int kAnimalLayer = 9;
// Organ markers: only the thermal view's camera draws this layer, through the body.
inline constexpr int kMarkerLayer = 12;
inline constexpr int kHitZoneLayer = 10;
inline constexpr int kTerrainLayer = 11;
// The first-person rifle: only the rig's rifle camera draws it, so it never shows in the scope.
inline constexpr int kRifleLayer = 8;
inline constexpr std::string_view kAnimalTag = "Enemy";

// Organ objects (also the Brain/Heart/Lungs zone colliders); the first child of
// each is the marker the thermal view shows.
inline constexpr std::string_view kOrganBrain = "Brain Prefeb";
inline constexpr std::string_view kOrganHeart = "Heart";
inline constexpr std::string_view kOrganLungs = "LungAnim";
inline constexpr std::array<std::string_view, 3> kOrganObjects = {kOrganBrain, kOrganHeart, kOrganLungs};
// Object names of the head and body zone colliders.
inline constexpr std::string_view kHeadZone = "HeadZone";
inline constexpr std::string_view kBodyZone = "BodyZone";

// Animal clips.
inline constexpr std::string_view kClipIdle = "Idle";
inline constexpr std::string_view kClipRun = "Run";
inline constexpr std::string_view kClipWalk = "Walk";
inline constexpr std::string_view kClipDeath = "Death";
inline constexpr std::string_view kClipAttack = "Attack";
// Every kind also trots between its walk and run, grazes head down and stands alert head up.
inline constexpr std::string_view kClipTrot = "Trot";
inline constexpr std::string_view kClipGraze = "Graze";
inline constexpr std::string_view kClipAlert = "Alert";

// Corpse variants: index = death variant (zone suffix). 0 body shot, 2 vital shot.
inline constexpr std::array<int, 3> kCorpseVariants = {0, 1, 2};

// Rifles.
inline constexpr int kRifleCount = 10;
inline constexpr std::array<std::string_view, 4> kRifleClips = {"Idle", "Shoot", "Reload", "Bolt"};
inline constexpr std::array<std::string_view, 6> kRifleParts = {"Stock", "Receiver", "Barrel", "Scope", "Magazine", "Bolt"};
// Empty points on every rifle: where casings appear (its +X is the ejection
// direction) and the muzzle.
inline constexpr std::string_view kShellSpawn = "ShellSpawn";
inline constexpr std::string_view kMuzzle = "Muzzle";

// Bullet: the first two children carry their own animation; "point2" and
// "Behind" are what the follow camera rides and trails.
inline constexpr std::string_view kBulletPoint2 = "point2";
inline constexpr std::string_view kBulletBehind = "Behind";
inline constexpr std::string_view kBulletTrail = "Trail";

// Start-up pictures, read from the read-only asset folder as
// streaming/<prefix><name>; the prefix is what the "GameId" component stores.
inline constexpr std::string_view kDefaultGameIdPrefix = "wildscope_";
inline constexpr std::array<std::string_view, 3> kStartupPictures = {"UserSplash.jpg", "ConsentS1.jpg", "ConsentS2.jpg"};

// Cross-promotion icons: ui/promo_icon<i>.png.
inline constexpr int kPromoIcons = 3;

// Landscape mesh groups, in the order the environment set-up pairs them with
// materials: models/terrain/<group>.glb, materials/forest_<group>.json and
// materials/snow_<group>.json.
inline constexpr std::array<std::string_view, 8> kTerrainGroups = {
    "cliff", "dirtedge", "groundbrush", "trees", "wallroof", "pipe", "terrain", "texfased"};

// The lake the terrain carves: centre (x, z) and radius in metres, and its water level (world y),
// for anything that puts water, a shore or a reflection on it. terrain/terrain.json repeats them.
inline constexpr float kLakeCentreX = 760.0f;
inline constexpr float kLakeCentreZ = 430.0f;
inline constexpr float kLakeRadius = 95.0f;
inline constexpr float kLakeWaterHeight = 16.5f;
// A small island off the west shore, where the footpath from the start comes down to the water;
// missions cross to it over a bridge or planks.
inline constexpr float kIslandX = 685.6f;
inline constexpr float kIslandZ = 450.0f;
inline constexpr float kIslandRadius = 9.0f;

inline std::string animalModel(std::string_view kind) { return "models/animals/" + std::string(kind) + ".glb"; }
inline std::string corpseModel(std::string_view kind, int variant) {
  return "models/animals/" + std::string(kind) + "_corpse" + std::to_string(variant) + ".glb";
}
inline std::string animalPrefab(std::string_view kind) { return "prefabs/" + std::string(kind) + ".json"; }
inline std::string corpsePrefab(std::string_view kind, int variant) {
  return "prefabs/" + std::string(kind) + "_corpse" + std::to_string(variant) + ".json";
}
inline std::string animalMaterial(std::string_view kind) { return "materials/" + std::string(kind) + ".json"; }
inline std::string animalThermalMaterial(std::string_view kind) {
  return "materials/" + std::string(kind) + "_thermal.json";
}
inline std::string rifleModel(int i) { return "models/rifles/rifle" + std::to_string(i) + ".glb"; }
inline std::string dummyRifleModel(int i) { return "models/rifles/dummy" + std::to_string(i) + ".glb"; }
inline std::string boltModel(int i) { return "models/rifles/bolt" + std::to_string(i) + ".glb"; }
inline std::string riflePrefab(int i) { return "prefabs/rifle" + std::to_string(i) + ".json"; }
inline constexpr std::string_view kBulletModel = "models/weapon/bullet.glb";
inline constexpr std::string_view kShellModel = "models/weapon/shell.glb";
inline constexpr std::string_view kBulletPrefab = "prefabs/bullet.json";
inline constexpr std::string_view kShellPrefab = "prefabs/shell.json";
inline constexpr std::string_view kHeightmap = "terrain/heightmap.png";
inline constexpr std::string_view kTerrainJson = "terrain/terrain.json";
inline std::string terrainGroupModel(std::string_view g) { return "models/terrain/" + std::string(g) + ".glb"; }
inline std::string terrainGroupMaterial(bool forest, std::string_view g) {
  return std::string("materials/") + (forest ? "forest_" : "snow_") + std::string(g) + ".json";
}
inline std::string promoIcon(int i) { return "ui/promo_icon" + std::to_string(i) + ".png"; }
inline std::string startupPicture(std::string_view prefix, std::string_view name) {
  return "streaming/" + std::string(prefix) + std::string(name);
}

}  // namespace contentgen::contract
