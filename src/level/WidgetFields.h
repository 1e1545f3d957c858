#pragma once
// Writes and reads plain fields ("text", "color", "fillAmount", "interactable")
// on whatever widget components an object carries, through the type registry.
// The level code drives labels, gauges and buttons this way so it does not
// depend on one widget class; the first component that has the field wins.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace game::widget {

// True when some component of `go` took the value.
bool Set(platform::GameObject* go, const std::string& field, const nlohmann::json& value);
std::optional<nlohmann::json> Get(const platform::GameObject* go, const std::string& field);

inline bool SetText(platform::GameObject* go, const std::string& text) { return Set(go, "text", text); }
inline bool SetColor(platform::GameObject* go, platform::Color c) {
    return Set(go, "color", nlohmann::json::array({c.r, c.g, c.b, c.a}));
}
inline bool SetFill(platform::GameObject* go, float fill) { return Set(go, "fillAmount", fill); }
inline bool SetClickable(platform::GameObject* go, bool on) { return Set(go, "interactable", on); }
// Whether the button is clickable; a missing field reads as clickable.
bool IsClickable(const platform::GameObject* go);

}  // namespace game::widget
