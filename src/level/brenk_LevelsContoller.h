#pragma once
// Turns the chosen level index into a populated level: sets the time limit and
// the animal count, places a hunting level's animals on random spawn points,
// and runs the thermal view of the levels that offer it.
#include <utility>
#include <vector>

#include "platform/assets/MaterialData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

class brenk_LevelsContoller : public platform::Behaviour {
public:
    using GameObjectRef = platform::Ref<platform::GameObject>;
    using Material = platform::Asset<platform::MaterialData>;

    static inline platform::Ref<brenk_LevelsContoller> instance;
    // Declared for the screens; nothing reads them.
    static inline bool Played_once = false;
    static inline bool isReached = false;

    static constexpr float kThermalSeconds = 15.f;

    std::vector<int> isallocated;           // per animal spawn point: 0 free, 1 taken
    GameObjectRef Targets_Root;             // children: the animal spawn points
    GameObjectRef Player_Root;              // children: the player spawn points
    int Total_TargetCount = 0;              // animals to place
    std::vector<float> TimeCount;           // time limit per level index
    std::vector<int> TargetCount;           // animals per hunting level index
    std::vector<GameObjectRef> Targets_Position_Holder;
    std::vector<GameObjectRef> Player_PositionHolder;
    std::vector<Material> DummyMaterials;   // thermal look: 0 for levels 0, 12, 13; 1 for level 14
    std::vector<Material> StandredMaterial; // normal look, same entries
    std::vector<GameObjectRef> Animals;     // placed animals (empty entries in mission levels)
    std::vector<GameObjectRef> AnimalLungs, AnimalBrain, AnimalHeart;
    GameObjectRef TargetsObject;            // children: animal templates of the hunting levels
    std::vector<GameObjectRef> RandomPostions;
    std::vector<GameObjectRef> PlayerPostions;
    platform::Ref<platform::Image> infraimg;  // thermal gauge (fill 1 = full)
    float infraTime = kThermalSeconds;      // seconds of thermal view left
    platform::Ref<platform::MeshRenderer> TerrainMesh;
    Material ForestTerrain, SnowTerrain, TransparentTerrain;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Bound to the thermal button; `btn` is the pressed button.
    void Infra_Active(platform::GameObject* btn);
    // Applies the thermal view on or off, after isInfrared.
    void Infrared();
    void AssignedTarget_RandomPostion(int TempIndex);
    void AssignedPlayer_RandomPostion(int TempIndex);
    void Target_Instantiater();
    // Places one animal into Animals[animalCount]; false when no spawn point is free.
    bool EnemyGenerator(int animalCount);
    void ActiveMainPlayer(platform::GameObject* player);
    void EnvironmentGenerator(int TempIndex) {}

    bool thermalOn() const { return isInfrared; }

    static void Reflect(platform::TypeBuilder<brenk_LevelsContoller>& t) {
        using C = brenk_LevelsContoller;
        t.field("isallocated", &C::isallocated)
            .field("Targets_Root", &C::Targets_Root)
            .field("Player_Root", &C::Player_Root)
            .field("Total_TargetCount", &C::Total_TargetCount)
            .field("TimeCount", &C::TimeCount)
            .field("TargetCount", &C::TargetCount)
            .field("Targets_Position_Holder", &C::Targets_Position_Holder)
            .field("Player_PositionHolder", &C::Player_PositionHolder)
            .field("DummyMaterials", &C::DummyMaterials)
            .field("StandredMaterial", &C::StandredMaterial)
            .field("Animals", &C::Animals)
            .field("TargetsObject", &C::TargetsObject)
            .field("infraimg", &C::infraimg)
            .field("infraTime", &C::infraTime)
            .field("TerrainMesh", &C::TerrainMesh)
            .field("ForestTerrain", &C::ForestTerrain)
            .field("SnowTerrain", &C::SnowTerrain)
            .field("TransparentTerrain", &C::TransparentTerrain)
            .method("Infra_Active", &C::Infra_Active)
            .method("Infrared", &C::Infrared)
            .method("ActiveMainPlayer", &C::ActiveMainPlayer)
            .method("Target_Instantiater", &C::Target_Instantiater);
    }

private:
    // Entry of DummyMaterials for the running level, or -1 where animals keep their look.
    static int ThermalMaterialEntry(int level);
    void SetScreenEffects(bool thermal);
    void SetAnimalLook(platform::GameObject& animal, bool thermal);

    GameObjectRef MainPlayer;
    int EnvironmentNo = 0;
    int PlayerPosNo = 0;
    int index = 0;
    bool isInfrared = false;
    platform::Ref<platform::Button> infra_btn;  // the thermal button last pressed
    bool isExist = false;
    // Each renderer's own materials while it wears the thermal look.
    std::vector<std::pair<platform::Ref<platform::MeshRenderer>, std::vector<Material>>> savedLooks_;
};

}  // namespace game
