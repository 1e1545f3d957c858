/*
 * Collects finger events in a queue and turns them into one list of touches per call to Advance.
 * The other calls that report a finger only queue, so nothing they say shows in the touches until
 * the next Advance. Touches and their tracks are two vectors that must be changed together, index
 * for index. An event that would give a finger a second phase in one frame goes back in the queue.
 */
#include "platform/input/TouchTracker.h"

#include <algorithm>

namespace platform {

void TouchTracker::Down(Key key, Vector2 position) { queue_.push_back({Kind::Down, key, position}); }
void TouchTracker::Move(Key key, Vector2 position) { queue_.push_back({Kind::Move, key, position}); }
void TouchTracker::Up(Key key, Vector2 position, bool canceled) {
    queue_.push_back({canceled ? Kind::Cancel : Kind::Up, key, position});
}

void TouchTracker::End(Key key, bool canceled) {
    // The zero position is a filler: the last field makes Advance keep the touch where it is.
    queue_.push_back({canceled ? Kind::Cancel : Kind::Up, key, Vector2{0, 0}, true});
}

void TouchTracker::CancelAll() {
    for (size_t i = 0; i < touches_.size(); ++i)
        if (!IsTouchOver(touches_[i].phase)) End(tracks_[i].key, true);
}

void TouchTracker::Clear() {
    queue_.clear();
    touches_.clear();
    tracks_.clear();
    // A negative time marks that no frame has run yet, so the next Advance uses a frame time of 0.
    lastAdvance_ = -1.0;
    lastTapTime_ = -1e9;
    lastTapCount_ = 0;
}

bool TouchTracker::IsDown(Key key) const {
    if (FindLive(key) >= 0) return true;
    // A finger whose down is still queued counts as down already.
    bool down = false;
    // Replays the queue for this key: down then move leaves it down, down then up does not, and a
    // move alone cannot put it down.
    for (const auto& e : queue_)
        if (e.key == key) down = e.kind == Kind::Down || (down && e.kind == Kind::Move);
    return down;
}

int TouchTracker::FindLive(const Key& key) const {
    for (size_t i = 0; i < touches_.size(); ++i)
        if (tracks_[i].key == key && !IsTouchOver(touches_[i].phase)) return static_cast<int>(i);
    return -1;
}

// Touches that ended this frame are still in the list and keep their ids. With 0 and 2 in use the
// result is 1.
int TouchTracker::FreeFingerId() const {
    for (int id = 0;; ++id)
        if (std::none_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; }))
            return id;
}

void TouchTracker::Advance(double now) {
    float frameTime = lastAdvance_ < 0.0 ? 0.f : static_cast<float>(now - lastAdvance_);
    lastAdvance_ = now;

    // Goes backwards so that erasing does not shift entries still to be looked at.
    for (size_t i = touches_.size(); i-- > 0;) {
        if (IsTouchOver(touches_[i].phase)) {
            touches_.erase(touches_.begin() + static_cast<long>(i));
            tracks_.erase(tracks_.begin() + static_cast<long>(i));
        }
    }
    for (size_t i = 0; i < touches_.size(); ++i) {
        tracks_[i].framePosition = touches_[i].position;
        tracks_[i].changed = false;
    }

    // Events for a finger that already began or ended this frame wait for the next one, in order.
    std::vector<Event> pending;
    // Emptied first, because the loop below puts postponed events back into queue_.
    pending.swap(queue_);
    std::vector<Key> held;
    auto isHeld = [&held](const Key& k) { return std::find(held.begin(), held.end(), k) != held.end(); };
    for (const Event& e : pending) {
        // Once one event of a finger is postponed, its later ones must be too, or they would
        // overtake it.
        if (isHeld(e.key)) {
            queue_.push_back(e);
            continue;
        }
        int i = FindLive(e.key);
        switch (e.kind) {
        case Kind::Down: {
            if (i >= 0) {  // a repeated down is a move
                touches_[static_cast<size_t>(i)].position = e.position;
                break;
            }
            bool endedThisFrame = false;
            // The old touch must be reported as over for one frame before the same key can begin a
            // new one.
            for (size_t j = 0; j < touches_.size(); ++j)
                if (tracks_[j].key == e.key) endedThisFrame = true;
            if (endedThisFrame) {
                held.push_back(e.key);
                queue_.push_back(e);
                break;
            }
            Touch t;
            t.fingerId = FreeFingerId();
            t.position = e.position;
            t.phase = TouchPhase::Began;
            // With the default limits, a finger lifted at 1.0 s with count 1 and put down at 1.3
            // s, 10 pixels away, begins with count 2.
            bool continues = now - lastTapTime_ <= tapTime && glm::distance(e.position, lastTapPosition_) <= tapRadius;
            t.tapCount = continues ? lastTapCount_ + 1 : 1;
            touches_.push_back(t);
            tracks_.push_back({e.key, e.position, true});
            break;
        }
        case Kind::Move:
            if (i >= 0) touches_[static_cast<size_t>(i)].position = e.position;
            break;
        case Kind::Up:
        case Kind::Cancel: {
            if (i < 0) break;
            auto& t = touches_[static_cast<size_t>(i)];
            // Down and up arrived in the same batch: Began is reported now and the up waits, so
            // Ended comes on the next frame.
            if (t.phase == TouchPhase::Began && tracks_[static_cast<size_t>(i)].changed) {
                held.push_back(e.key);
                queue_.push_back(e);
                break;
            }
            if (!e.here) t.position = e.position;
            t.phase = e.kind == Kind::Cancel ? TouchPhase::Canceled : TouchPhase::Ended;
            tracks_[static_cast<size_t>(i)].changed = true;
            // A cancelled touch is no tap, so the earlier tap's time, place and count stay.
            if (e.kind == Kind::Up) {
                lastTapTime_ = now;
                lastTapPosition_ = t.position;
                lastTapCount_ = t.tapCount;
            }
            break;
        }
        }
    }

    for (size_t i = 0; i < touches_.size(); ++i) {
        auto& t = touches_[i];
        auto& tr = tracks_[i];
        bool began = t.phase == TouchPhase::Began && tr.changed;
        t.deltaPosition = began ? Vector2{0, 0} : t.position - tr.framePosition;
        t.deltaTime = began ? 0.f : frameTime;
        // An unchanged touch may still hold last frame's Began; this replaces it, so Began lasts
        // one frame.
        if (!tr.changed) t.phase = t.deltaPosition != Vector2{0, 0} ? TouchPhase::Moved : TouchPhase::Stationary;
    }
}

}  // namespace platform
