/*
 * Most gestures append steps to one queue, which Tick plays in order, so gestures queued back to
 * back never overlap. Hold, PressNow's press and LookNow skip the queue and reach InputSystem at
 * the moment of the call. The static lookups queue nothing: they turn a UI path into the screen
 * point that Click or Tap then takes.
 */
#include "bot/BotHands.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace bot {

using platform::InputSystem;

// A step with wait n puts the next one n Ticks later, and a wait of 0 runs the next in the same
// Tick. Click, begun on Tick 0, moves the mouse there, presses on 1, releases on 2 and leaves Tick
// 4 for whatever follows.
void BotHands::Tick() {
    if (waiting_ > 0) {
        --waiting_;
        return;
    }
    while (!steps_.empty()) {
        // Taken off the queue before it runs, so an act may itself queue steps or clear them.
        Step s = std::move(steps_.front());
        steps_.pop_front();
        if (s.act) s.act();
        waiting_ = s.wait;
        if (waiting_ > 0) {
            --waiting_;  // this frame counts
            return;
        }
    }
}

void BotHands::Release() {
    steps_.clear();
    waiting_ = 0;
    for (platform::KeyCode k : held_) InputSystem::SetKey(k, false);
    held_.clear();
}

void BotHands::Then(std::function<void()> act, int wait) { steps_.push_back({std::move(act), wait}); }

void BotHands::Wait(int frames) { Then(nullptr, frames); }

void BotHands::Click(platform::Vector2 at) {
    Then([at] { InputSystem::SetMousePosition(at); }, 1);
    Then([] { InputSystem::SetKey(platform::KeyCode::Mouse0, true); }, 1);
    Then([] { InputSystem::SetKey(platform::KeyCode::Mouse0, false); }, 2);
}

void BotHands::Tap(platform::Vector2 at) {
    Then([at] { InputSystem::BeginTouch(7, at); }, 1);
    Then([] { InputSystem::EndTouch(7); }, 2);
}

void BotHands::Press(const std::string& button) {
    Then([button] { InputSystem::PressButton(button); }, 1);
    Then([button] { InputSystem::ReleaseButton(button); }, 1);
}

// The press ignores whatever is queued, but the release waits its turn behind it. With an empty
// queue the next Tick spends the blank step and the one after releases.
void BotHands::PressNow(const std::string& button) {
    InputSystem::PressButton(button);
    Then(nullptr, 1);
    Then([button] { InputSystem::ReleaseButton(button); }, 1);
}

void BotHands::Hold(platform::KeyCode key, bool down) {
    // Only a change of state reaches the input layer, so callers may repeat the same Hold every
    // frame.
    if (down == (held_.count(key) > 0)) return;
    if (down)
        held_.insert(key);
    else
        held_.erase(key);
    InputSystem::SetKey(key, down);
}

void BotHands::Key(platform::KeyCode key, int frames) {
    // At least one frame, since a wait of 0 would press and release within one Tick.
    Then([this, key] { Hold(key, true); }, std::max(1, frames));
    Then([this, key] { Hold(key, false); }, 1);
}

void BotHands::Look(platform::Vector2 counts) {
    Then([counts] { InputSystem::SetMouseDelta(counts); }, 0);
}

void BotHands::LookNow(platform::Vector2 counts) { InputSystem::SetMouseDelta(counts); }

void BotHands::Scroll(float notches) {
    Then([notches] { InputSystem::ScrollWheel(notches); }, 2);
}

void BotHands::Point(platform::Vector2 at) {
    Then([at] { InputSystem::SetMousePosition(at); }, 1);
}

platform::GameObject* BotHands::Find(const std::string& path) {
    const auto slash = path.find('/');
    platform::GameObject* root = platform::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    // For "A/B/C" the root is "A" and the rest, "B/C", is looked up below it.
    platform::Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

bool BotHands::Shown(const std::string& path) {
    platform::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}

bool BotHands::Reach(platform::Engine& engine, const std::string& path, platform::Vector2& at) {
    return Reach(engine, Find(path), at);
}

bool BotHands::Reach(platform::Engine& engine, platform::GameObject* go, platform::Vector2& at) {
    if (!go || !go->activeInHierarchy()) return false;
    auto* rect = go->GetComponent<platform::UiRect>();
    if (!rect) return false;
    if (auto* s = go->GetComponent<platform::Selectable>(); s && !s->IsInteractable()) return false;
    auto& ui = platform::UiSystem::Get(engine);
    // Laid out first so the rectangle read next is current.
    ui.Layout();
    const platform::Rect b = rect->screenRect();
    at = {b.x + b.width * 0.5f, b.y + b.height * 0.5f};
    const platform::Vector2 screen = ui.screenSize();
    if (at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) return false;
    platform::GameObject* hit = ui.Raycast(at);
    // A hit on a child, such as a button's label, counts as the control itself.
    return hit && (hit == go || hit->transform()->IsChildOf(*go->transform()));
}

}  // namespace bot
