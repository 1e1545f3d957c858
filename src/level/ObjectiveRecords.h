/*
 * A Level holds its Objectives in playing order, and each Objective lists the objects it brings
 * in; ObjectiveHandler walks them by index.
 */
#pragma once
// The records of a level's scripted objectives, set in the scene.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace game {

// ObjectiveHandler singles out Kill alone, to count enemies; Secure and Rescue run the same way
// there.
enum class ObjectiveTypes : std::int32_t { Secure = 0, Kill = 1, Rescue = 2 };

struct AssociatedObject {
    bool DisableOnNext = false;
    platform::Ref<platform::GameObject> Prefab;
    platform::Ref<platform::GameObject> AObject;
    // Filled at run time with the copy made from Prefab; AObject then only marks its place.
    platform::Ref<platform::GameObject> Instanced;
    static void Reflect(platform::StructFields<AssociatedObject>& f);
};

struct Objective {
    ObjectiveTypes type = ObjectiveTypes::Secure;
    bool SwitchPlayer = false;
    platform::Ref<platform::Transform> PositionRef;
    // Gates the two switch lists below, not SwitchPlayer or AsociatedObjects.
    bool Use = false;
    std::vector<platform::Ref<platform::GameObject>> AsociatedObjectsToEnable;
    std::vector<platform::Ref<platform::GameObject>> AsociatedObjectsToDisable;
    std::vector<AssociatedObject> AsociatedObjects;
    static void Reflect(platform::StructFields<Objective>& f);
};

struct Level {
    bool SwitchPlayer = false;
    platform::Ref<platform::Transform> PositionRef;
    std::string Name;
    std::vector<Objective> All;
    static void Reflect(platform::StructFields<Level>& f);
};

}  // namespace game
