#pragma once
// Finding and pressing the start-up screens' UI in a running world, as a player would.
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace wildscope::testing {

// The start-up pieces in the main menu.
inline constexpr const char* kRewardedButton = "MainMenuCanvas/MainMenuPanel/ServiceSlot/RewardedVideoButton";
inline constexpr const char* kCrossPromotion = "MainMenuCanvas/MainMenuPanel/ServiceSlot/CrossPromotion";
inline constexpr const char* kPrivacyButton = "MainMenuCanvas/PrivacyButton";  // opens the privacy panel
inline constexpr const char* kOutboundLinks = "MainMenuCanvas/PrivacyPanel/Box/OutboundLinks";

// An object by path from an active root, inactive ones included (searches skip those).
inline platform::GameObject* ObjectAt(const std::string& path) {
    auto slash = path.find('/');
    auto* root = platform::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    auto* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

// A click at the centre of the object's rectangle through the UI's pointer events; false
// when there is no such object.
inline bool ClickAt(platform::Engine& engine, const std::string& path) {
    auto* go = ObjectAt(path);
    auto* rect = go ? go->GetComponent<platform::UiRect>() : nullptr;
    if (!rect) return false;
    platform::UiSystem::Get(engine).Layout();
    auto r = rect->screenRect();
    platform::Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
    platform::UiEventSystem::PointerDown(platform::UiEventSystem::kMouse, c);
    platform::UiEventSystem::PointerUp(platform::UiEventSystem::kMouse, c);
    return true;
}

// The address of the picture an object's image shows, or "" without one.
inline std::string PictureAt(const std::string& path) {
    auto* go = ObjectAt(path);
    auto* img = go ? go->GetComponent<platform::Image>() : nullptr;
    return img && img->sprite ? img->sprite.path : std::string();
}

inline bool ActiveAt(const std::string& path) {
    auto* go = ObjectAt(path);
    return go && go->activeInHierarchy();
}

// A left click through the input layer, as the mouse delivers it, over two frames.
inline void MouseClick(platform::Engine& engine, double dt = 1.0 / 60.0) {
    platform::InputSystem::SetMousePosition({640.f, 360.f});
    platform::InputSystem::SetKey(platform::KeyCode::Mouse0, true);
    engine.Frame(dt);
    platform::InputSystem::SetKey(platform::KeyCode::Mouse0, false);
    engine.Frame(dt);
}

}  // namespace wildscope::testing
