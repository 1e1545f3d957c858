#pragma once
// A state machine description for Animator, read from JSON:
// {
//   "parameters": [{"name": "speed", "type": "float", "default": 0},
//                  {"name": "grounded", "type": "bool", "default": true},
//                  {"name": "Attack", "type": "trigger"}],
//   "defaultState": "Idle",                       // the first state when absent
//   "states": [{"name": "Idle", "clip": "Idle", "speed": 1, "loop": true}, ...],
//   "transitions": [{"from": "Idle" | "any", "to": "Run", "duration": 0.25, "exitTime": 0.9,
//                    "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.5},
//                                   {"parameter": "grounded", "mode": "equals", "value": true},
//                                   {"parameter": "Attack", "mode": "trigger"}]}]
// }
// "clip" defaults to the state name; "loop" false holds the last pose. "exitTime" (normalised
// time of the source state) is optional; a transition needs conditions, an exit time or both.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/FieldCodec.h"

namespace platform {

struct AnimatorController {
    enum class ParameterType { Float, Bool, Trigger };
    enum class ConditionMode { Greater, Less, Equals, Trigger };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultFloat = 0.f;
        bool defaultBool = false;
    };
    struct Condition {
        int parameter = -1;
        ConditionMode mode = ConditionMode::Greater;
        float threshold = 0.f;
        bool value = true;
    };
    struct State {
        std::string name;
        std::string clip;
        float speed = 1.f;
        bool loop = true;
    };
    struct Transition {
        int from = -1;  // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.f;
        float duration = 0.f;  // cross-fade seconds
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int FindParameter(const std::string& name) const;
    int FindState(const std::string& name) const;

    // Null with `error` ("<source>: <JSON path>: <reason>") for a malformed description.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& j, const std::string& source,
                                                           std::string& error);
    static std::shared_ptr<const AnimatorController> ParseText(const std::string& text, const std::string& source,
                                                               std::string& error);
};

// A controller field reads either an asset reference {"asset": "animators/deer.json"} or the
// description itself, inline.
template <>
struct FieldCodec<Asset<AnimatorController>> {
    static bool Read(const json& j, Asset<AnimatorController>& a, FieldReadContext& ctx, std::string& e);
    static json Write(const Asset<AnimatorController>& a);
    static void Copy(const Asset<AnimatorController>& s, Asset<AnimatorController>& d, const FieldCopyContext&) {
        d = s;
    }
};

}  // namespace platform
