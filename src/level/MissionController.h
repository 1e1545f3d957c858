#pragma once
// One on each prebuilt mission level object: places that level's animals,
// several kinds with a count each, on distinct random spawn points of its own,
// and switches the level's extra objects on and off.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class MissionController : public platform::Behaviour {
public:
    static inline platform::Ref<MissionController> instance;

    std::vector<int> isallocated;
    platform::Ref<platform::GameObject> Targets_Root;
    platform::Ref<platform::GameObject> Player_Root;
    // Above 0 switches the placing on; the numbers placed come from TargetCount.
    int Total_TargetCount = 0;
    std::vector<int> TargetCount;                                     // animals per kind
    std::vector<platform::Ref<platform::GameObject>> TargetsObject;   // one template per kind
    std::vector<platform::Ref<platform::GameObject>> Targets_Position_Holder;
    std::vector<platform::Ref<platform::GameObject>> Player_PositionHolder;
    std::vector<platform::Ref<platform::GameObject>> RandomPostions;
    std::vector<platform::Ref<platform::GameObject>> PlayerPostions;
    std::vector<platform::Ref<platform::GameObject>> EnableObjects;
    std::vector<platform::Ref<platform::GameObject>> DisableObjects;

    void Awake() override;
    void Start() override;

    void AssignedTarget_RandomPostion(int TempIndex);
    void AssignedPlayer_RandomPostion(int TempIndex);
    void Target_Instantiater();
    // Places one animal of kind TargetIndex; false when no spawn point is free.
    bool EnemyGenerator(int TargetIndex);
    void ActiveMainPlayer(platform::GameObject* player);
    void EnvironmentGenerator(int TempIndex) {}

    // Animals this controller placed (for tests and the radar).
    int placedCount() const { return placed_; }

    static void Reflect(platform::TypeBuilder<MissionController>& t) {
        t.field("isallocated", &MissionController::isallocated)
            .field("Targets_Root", &MissionController::Targets_Root)
            .field("Player_Root", &MissionController::Player_Root)
            .field("Total_TargetCount", &MissionController::Total_TargetCount)
            .field("TargetCount", &MissionController::TargetCount)
            .field("TargetsObject", &MissionController::TargetsObject)
            .field("Targets_Position_Holder", &MissionController::Targets_Position_Holder)
            .field("Player_PositionHolder", &MissionController::Player_PositionHolder)
            .field("EnableObjects", &MissionController::EnableObjects)
            .field("DisableObjects", &MissionController::DisableObjects)
            .method("ActiveMainPlayer", &MissionController::ActiveMainPlayer)
            .method("Target_Instantiater", &MissionController::Target_Instantiater);
    }

private:
    platform::Ref<platform::GameObject> MainPlayer;
    int EnvironmentNo = 0;
    int PlayerPosNo = 0;
    bool isExist = false;
    int placed_ = 0;
};

}  // namespace game
