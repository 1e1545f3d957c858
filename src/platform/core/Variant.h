#pragma once
// The optional value of a message or a by-name call: nothing, bool, int, float, string or object.
#include <string>
#include <variant>

#include "platform/core/Ref.h"

namespace platform {

class GameObject;

enum class ArgKind { None, Bool, Int, Float, String, Object };

class Variant {
public:
    Variant() = default;
    Variant(bool v) : v_(v) {}
    Variant(int v) : v_(v) {}
    Variant(float v) : v_(v) {}
    Variant(double v) : v_(static_cast<float>(v)) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(GameObject* v);
    Variant(Ref<GameObject> v) : v_(v) {}

    ArgKind kind() const { return static_cast<ArgKind>(v_.index()); }
    bool asBool() const { return std::get<bool>(v_); }
    int asInt() const { return std::get<int>(v_); }
    float asFloat() const { return kind() == ArgKind::Int ? static_cast<float>(std::get<int>(v_)) : std::get<float>(v_); }
    const std::string& asString() const { return std::get<std::string>(v_); }
    GameObject* asObject() const;

    // Whether a method taking `param` can receive this value (an int widens to a float).
    bool FitsParameter(ArgKind param) const {
        return param == kind() || (param == ArgKind::Float && kind() == ArgKind::Int);
    }

private:
    std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>> v_;
};

}  // namespace platform
