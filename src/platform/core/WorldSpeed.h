#pragma once
// Who sets the world's speed. A panel that stops or slows the world (pause, won, failed,
// mission complete) holds the time scale until it goes; everyone else (a shot, a probe, a
// camera) asks. An ask applies at once while no panel holds; behind a panel it is kept, and the
// latest one applies when the panel goes. Every game writer of Time::timeScale comes here.
namespace platform {

class WorldSpeed {
public:
    // Asks for a scale, and optionally the physics step that goes with it.
    static void Ask(float scale);
    static void Ask(float scale, float fixedStep);
    // The scale asked for: the time scale itself while no panel holds.
    static float Asked();

    // A panel's scale; a later panel (failed over paused) takes over the hold.
    static void Hold(float scale);
    // The panel went: the latest ask applies.
    static void Release();
    static bool Held();

    // A new start (a scene, a level, a menu): no hold, nothing asked, the world at this scale and
    // the physics at its normal step.
    static void Reset(float scale);
    // A scene change: a panel of the old scene holds nothing in the new one.
    static void SceneChanged();
};

}  // namespace platform
