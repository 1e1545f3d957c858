/*
 * Turns controller JSON into an immutable AnimatorController and reads or writes the scene fields
 * that refer to one. Build resolves names to indices and checks types as it goes, so the running
 * state machine can index its arrays without checking again. Helpers report the first problem by
 * throwing a ParseError with its JSON path; Parse turns that into an error string and a null
 * result. ParseText adds the text step in front, and the field codec accepts either an asset path
 * or an inline object.
 */
#include "platform/anim/AnimatorController.h"

#include <typeindex>

namespace platform {

// Returns the position in `parameters`, or -1. Conditions store this index in place of the name,
// so the order must not change after parsing.
int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Carries a failure from deep inside Build to Parse, where it is caught; `where` is a path such as
// $.states[1].speed.
struct ParseError {
    std::string where, why;
};

[[noreturn]] void Fail(const std::string& where, const std::string& why) { throw ParseError{where, why}; }

// A missing key fails or yields the fallback, depending on `required`. A key that is present with
// the wrong type fails in either case, so a mistyped value is not silently replaced; Number, Bool
// and Array treat that case the same way.
std::string String(const nlohmann::json& o, const char* key, const std::string& where, bool required,
                   const std::string& fallback = {}) {
    if (!o.contains(key)) {
        if (required) Fail(where, std::string("missing \"") + key + "\"");
        return fallback;
    }
    if (!o[key].is_string()) Fail(where + "." + key, "expected a string");
    return o[key].get<std::string>();
}

float Number(const nlohmann::json& o, const char* key, const std::string& where, float fallback) {
    if (!o.contains(key)) return fallback;
    if (!o[key].is_number()) Fail(where + "." + key, "expected a number");
    return o[key].get<float>();
}

bool Bool(const nlohmann::json& o, const char* key, const std::string& where, bool fallback) {
    if (!o.contains(key)) return fallback;
    if (!o[key].is_boolean()) Fail(where + "." + key, "expected true or false");
    return o[key].get<bool>();
}

const nlohmann::json& Array(const nlohmann::json& o, const char* key, const std::string& where) {
    // Static, because a reference to it is returned and must outlive the call. Callers can loop
    // over a missing array as an empty one.
    static const nlohmann::json empty = nlohmann::json::array();
    if (!o.contains(key)) return empty;
    if (!o[key].is_array()) Fail(where + "." + key, "expected an array");
    return o[key];
}

// The order matters: parameters and states come first because defaultState and the transitions
// look names up among them. On failure `c` is left partly filled, and Parse drops it.
void Build(const nlohmann::json& j, AnimatorController& c) {
    using PT = AnimatorController::ParameterType;
    using CM = AnimatorController::ConditionMode;
    if (!j.is_object()) Fail("$", "expected an object");

    const auto& params = Array(j, "parameters", "$");
    for (size_t i = 0; i < params.size(); ++i) {
        std::string at = "$.parameters[" + std::to_string(i) + "]";
        if (!params[i].is_object()) Fail(at, "expected an object");
        AnimatorController::Parameter p;
        p.name = String(params[i], "name", at, true);
        std::string type = String(params[i], "type", at, true);
        if (type == "float") p.type = PT::Float, p.defaultFloat = Number(params[i], "default", at, 0.f);
        else if (type == "bool") p.type = PT::Bool, p.defaultBool = Bool(params[i], "default", at, false);
        else if (type == "trigger") p.type = PT::Trigger;
        else Fail(at + ".type", "unknown parameter type \"" + type + "\" (float, bool or trigger)");
        // Checked before the push, or the parameter would find itself. Unique names keep each
        // lookup unambiguous.
        if (c.FindParameter(p.name) >= 0) Fail(at + ".name", "parameter \"" + p.name + "\" is declared twice");
        c.parameters.push_back(p);
    }

    const auto& states = Array(j, "states", "$");
    // At least one state must exist, since the Animator enters the default state on its first
    // tick.
    if (states.empty()) Fail("$.states", "a controller needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        std::string at = "$.states[" + std::to_string(i) + "]";
        if (!states[i].is_object()) Fail(at, "expected an object");
        AnimatorController::State s;
        s.name = String(states[i], "name", at, true);
        // Without a "clip" key the state plays the clip that bears its own name.
        s.clip = String(states[i], "clip", at, false, s.name);
        s.speed = Number(states[i], "speed", at, 1.f);
        s.loop = Bool(states[i], "loop", at, true);
        if (c.FindState(s.name) >= 0) Fail(at + ".name", "state \"" + s.name + "\" is declared twice");
        c.states.push_back(s);
    }
    // Leaving the key out keeps the value the struct starts with; a name that is given must match
    // a state.
    if (j.contains("defaultState")) {
        std::string name = String(j, "defaultState", "$", true);
        c.defaultState = c.FindState(name);
        if (c.defaultState < 0) Fail("$.defaultState", "no state \"" + name + "\"");
    }

    const auto& transitions = Array(j, "transitions", "$");
    for (size_t i = 0; i < transitions.size(); ++i) {
        std::string at = "$.transitions[" + std::to_string(i) + "]";
        const auto& tj = transitions[i];
        if (!tj.is_object()) Fail(at, "expected an object");
        AnimatorController::Transition t;
        std::string from = String(tj, "from", at, true);
        // -1 is what the Animator tests for in its "any" pass. The word is taken before state
        // names are searched, so as a source it does not mean a state called "any".
        if (from == "any") t.from = -1;
        else if ((t.from = c.FindState(from)) < 0) Fail(at + ".from", "no state \"" + from + "\"");
        std::string to = String(tj, "to", at, true);
        // States are all loaded by now, so a transition may lead to one declared later in the
        // list.
        if ((t.to = c.FindState(to)) < 0) Fail(at + ".to", "no state \"" + to + "\"");
        t.duration = Number(tj, "duration", at, 0.f);
        if (t.duration < 0.f) Fail(at + ".duration", "must not be negative");
        // The presence of the key switches the time test on, even when its value is 0.
        if (tj.contains("exitTime")) t.hasExitTime = true, t.exitTime = Number(tj, "exitTime", at, 1.f);
        const auto& conds = Array(tj, "conditions", at);
        for (size_t k = 0; k < conds.size(); ++k) {
            std::string cat = at + ".conditions[" + std::to_string(k) + "]";
            if (!conds[k].is_object()) Fail(cat, "expected an object");
            AnimatorController::Condition cond;
            std::string name = String(conds[k], "parameter", cat, true);
            cond.parameter = c.FindParameter(name);
            if (cond.parameter < 0) Fail(cat + ".parameter", "no parameter \"" + name + "\"");
            PT type = c.parameters[static_cast<size_t>(cond.parameter)].type;
            // A trigger has one possible mode, so it may be left out; the other parameter types
            // have to name theirs.
            std::string mode = String(conds[k], "mode", cat, false, type == PT::Trigger ? "trigger" : "");
            if (mode == "greater" || mode == "less") {
                // The Animator picks the float or the bool slot of a value from the mode alone, so
                // a mode that does not fit the parameter's type has to be refused here.
                if (type != PT::Float) Fail(cat + ".mode", "\"" + mode + "\" needs a float parameter");
                cond.mode = mode == "greater" ? CM::Greater : CM::Less;
                cond.threshold = Number(conds[k], "threshold", cat, 0.f);
            } else if (mode == "equals") {
                if (type != PT::Bool) Fail(cat + ".mode", "\"equals\" needs a bool parameter");
                cond.mode = CM::Equals;
                // "equals" without a value tests for true.
                cond.value = Bool(conds[k], "value", cat, true);
            } else if (mode == "trigger") {
                if (type != PT::Trigger) Fail(cat + ".mode", "\"trigger\" needs a trigger parameter");
                cond.mode = CM::Trigger;
            } else {
                Fail(cat + ".mode", "unknown mode \"" + mode + "\" (greater, less, equals or trigger)");
            }
            t.conditions.push_back(cond);
        }
        // With neither conditions nor an exit time, the transition would pass on the first
        // evaluation and leave its state at once.
        if (t.conditions.empty() && !t.hasExitTime) Fail(at, "a transition needs conditions or an exit time");
        c.transitions.push_back(std::move(t));
    }
}

}  // namespace

// Returns null and sets `error` on failure, prefixed with `source` so the message names its
// origin; on success `error` is not touched.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& j,
                                                                    const std::string& source, std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    try {
        Build(j, *c);
    } catch (const ParseError& e) {
        error = source + ": " + e.where + ": " + e.why;
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        error = source + ": " + e.what();
        return nullptr;
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::ParseText(const std::string& text,
                                                                        const std::string& source,
                                                                        std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = source + ": not valid JSON";
        return nullptr;
    }
    return Parse(j, source, error);
}

// Accepts null, a path string, an object with a string "asset", or an inline controller. The
// "asset" key is looked at first, so an object with a non-empty path there is read as a reference
// and its other keys are ignored.
bool FieldCodec<Asset<AnimatorController>>::Read(const json& j, Asset<AnimatorController>& a,
                                                 FieldReadContext& ctx, std::string& e) {
    // Cleared first, so null means no controller and a failed read does not keep the old one.
    a = {};
    if (j.is_null()) return true;
    std::string path;
    if (j.is_string()) path = j.get<std::string>();
    else if (j.is_object() && j.contains("asset") && j["asset"].is_string()) path = j["asset"].get<std::string>();
    if (!path.empty()) {
        auto p = ctx.ReadAsset(path, std::type_index(typeid(AnimatorController)), e);
        if (!p) return false;
        // The cast is unchecked: the loader registered for this type index must return an
        // AnimatorController.
        a.ptr = std::static_pointer_cast<const AnimatorController>(p);
        a.path = path;
        return true;
    }
    if (!j.is_object()) {
        e = "expected an asset reference {\"asset\": \"path\"} or a controller object";
        return false;
    }
    // The path stays empty for an inline controller, which is how Write tells it from a reference.
    a.ptr = AnimatorController::Parse(j, "inline controller", e);
    return a.ptr != nullptr;
}

// Writes the reference form when there is a path; an empty field and an inline controller both
// come out as null.
json FieldCodec<Asset<AnimatorController>>::Write(const Asset<AnimatorController>& a) {
    return a.path.empty() ? json() : json{{"asset", a.path}};
}

}  // namespace platform
