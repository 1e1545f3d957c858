#pragma once
// Turns finger events (down, move, up, from any source) into per-frame touches with phases.
// Events queue up between frames; Advance() makes one frame of them. Each touch changes phase at most
// once per frame, so a finger that goes down and up between two frames still shows Began, then Ended.
#include <cstdint>
#include <vector>

#include "platform/input/Touch.h"

namespace platform {

class TouchTracker {
public:
    enum class Source : uint8_t { Platform, Virtual, Mouse };
    struct Key {
        Source source = Source::Virtual;
        int64_t device = 0;
        int64_t id = 0;
        bool operator==(const Key&) const = default;
    };

    void Down(Key key, Vector2 position);
    void Move(Key key, Vector2 position);
    void Up(Key key, Vector2 position, bool canceled = false);
    // Lifts the finger where it last was.
    void End(Key key, bool canceled = false);

    // One frame: drops the touches that ended last frame and applies the queued events.
    void Advance(double now);
    // Ends every touch now (Canceled on the next frame), as when the window loses focus.
    void CancelAll();
    // Forgets every touch and queued event.
    void Clear();

    const std::vector<Touch>& touches() const { return touches_; }
    bool IsDown(Key key) const;

    // A tap continues the count when it starts within tapTime seconds and tapRadius pixels of the last tap's end.
    float tapTime = 0.5f;
    float tapRadius = 40.f;

private:
    enum class Kind : uint8_t { Down, Move, Up, Cancel };
    struct Event {
        Kind kind;
        Key key;
        Vector2 position;
        bool here = false;  // Up/Cancel at the finger's current position
    };
    struct Track {
        Key key;
        Vector2 framePosition;  // where the touch was at the previous report
        bool changed = false;   // got its phase this frame
    };

    int FreeFingerId() const;
    int FindLive(const Key& key) const;  // index of a touch with this key that has not ended, or −1

    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    std::vector<Track> tracks_;  // parallel to touches_
    double lastAdvance_ = -1.0;
    double lastTapTime_ = -1e9;
    Vector2 lastTapPosition_{0, 0};
    int lastTapCount_ = 0;
};

}  // namespace platform
