#pragma once
// The bot's hands: everything it does goes through the input layer's feed (keys, buttons, mouse,
// fingers), queued as timed steps so a click is a press on one frame and a release on the next,
// as a player's would be.
#include <deque>
#include <set>
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace bot {

class BotHands {
public:
    // Runs the steps that are due; call once a frame.
    void Tick();
    bool busy() const { return !steps_.empty() || waiting_ > 0; }
    // Lets go of everything the hands hold and forgets what was queued.
    void Release();

    void Wait(int frames);
    // A left click of the mouse at a screen position (pixels, origin bottom left).
    void Click(platform::Vector2 at);
    // A finger's tap (in a level the mouse button fires the rifle).
    void Tap(platform::Vector2 at);
    // A named button pressed for one frame.
    void Press(const std::string& button);
    // Pressed for the coming frame, released on the next.
    void PressNow(const std::string& button);
    void Hold(platform::KeyCode key, bool down);
    // A key held down for `frames` frames, then let go.
    void Key(platform::KeyCode key, int frames);
    // Mouse motion in counts (the view turns by the binding's sensitivity per count).
    void Look(platform::Vector2 counts);
    // The same at once, for the coming frame (aiming frame by frame).
    static void LookNow(platform::Vector2 counts);
    // Wheel notches where the mouse is (positive shows what is above).
    void Scroll(float notches);
    // Moves the mouse to a screen position without pressing anything.
    void Point(platform::Vector2 at);

    // Where a pointer reaches the control at `path` (from a scene root): its centre, when it is on
    // screen, interactable and not covered by something else.
    static bool Reach(platform::Engine& engine, const std::string& path, platform::Vector2& at);
    static bool Reach(platform::Engine& engine, platform::GameObject* go, platform::Vector2& at);
    static platform::GameObject* Find(const std::string& path);
    static bool Shown(const std::string& path);

private:
    struct Step {
        std::function<void()> act;
        int wait = 0;  // frames after the act before the next step
    };
    void Then(std::function<void()> act, int wait);

    std::deque<Step> steps_;
    int waiting_ = 0;
    std::set<platform::KeyCode> held_;
};

}  // namespace bot
