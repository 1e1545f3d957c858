#pragma once
// The bot's play inside a running level: picks the nearest live animal, walks and turns toward it
// until a vital zone is in sight, raises the scope, holds its breath, lays the crosshair on the
// zone, fires when the aim indicator turns green, waits out the follow shot, and reloads when the
// rifle is empty. It decides by reading the scene; it acts only through its hands.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

namespace game {
class Gun;
class FPSController;
}  // namespace game

namespace bot {

class BotHands;

class BotHunter {
public:
    // A shot that rates or damages an animal counts as a hit.
    struct Stats {
        int shots = 0, hits = 0;
    };

    // A new level: counts and the current target are forgotten. `organ` is the zone tag the
    // level asks a hit on (empty: any vital zone will do).
    void Reset(std::string organ = {});
    // The organ a level's win asks for ("Lungs", "Brain", "Heart"), or empty.
    static std::string OrganAsked(int level);
    // One decision; call every frame while the level's clock runs.
    void Tick(BotHands& hands);
    // Counts so far, the shot in flight too once it has struck.
    Stats stats() const;
    // Each shot and its outcome on stderr (--autoplay-trace).
    static inline bool trace = false;

    // Beyond this the bot walks closer before it shoots. A shot sends a herd a hundred metres and
    // more; the scope still lays the crosshair on a lungs box from this far.
    static constexpr float kShotRange = 250.f;
    static constexpr float kOrganRange = 130.f;
    // Faster than this an animal is let run until it stops.
    static constexpr float kCalmSpeed = 2.f;
    // Closer than this and coming on faster than this, an animal is charging the hunter.
    static constexpr float kChargeRange = 60.f;
    static constexpr float kChargeSpeed = 2.5f;
    static constexpr float kAimGain = 0.2f;
    static constexpr float kStillSpeed = 0.25f;
    static constexpr double kPatience = 1.5;
    static constexpr int kMissesBeforeGivingUp = 4;
    static constexpr double kIgnoreSeconds = 20.0;
    // The bot shoots an objective's barrel from no further than this.
    static constexpr float kBarrelRange = 20.f;
    static constexpr float kBarrelNear = 6.f;

private:
    enum class Phase { Seek, Fired };
    struct Sight {
        platform::GameObject* animal = nullptr;
        platform::Vector3 aim{0.f};
        float distance = 0.f;
        std::string zoneTag;
        float radius = 0.1f;
        platform::GameObject* zone = nullptr;
    };

    bool FindSight(platform::Vector3 eye, Sight& out) const;
    platform::GameObject* NearestAnimal(platform::Vector3 from) const;
    // Queues the mouse motion that turns the view onto `point`; false once it already looks there.
    bool TurnToward(game::FPSController& view, platform::Vector3 point, float toleranceDegrees, bool level,
                    BotHands& hands) const;
    void Seek(game::FPSController& view, game::Gun& gun, BotHands& hands);
    // Plays the current objective when it is not a hunt: walks into its checkpoint or pick-up,
    // shoots its barrel. False when there is none (or an animal charges) and the hunt goes on.
    bool FollowObjective(game::FPSController& view, game::Gun& gun, BotHands& hands);
    // One frame of laying the crosshair on `point`; the angle still between them, in degrees.
    float Track(game::FPSController& view, platform::Vector3 point, BotHands& hands);
    // Follows the animals' walks, frame by frame.
    void Track();
    // Where to lay the crosshair so a bullet of `gun` meets the zone at `aim` of a walking animal.
    platform::Vector3 Lead(game::Gun& gun, platform::Vector3 eye, const Sight& sight);

    Phase phase_ = Phase::Seek;
    Stats stats_;
    platform::Ref<platform::GameObject> target_;
    int hpBefore_ = 0, killsBefore_ = 0;
    int laidFrames_ = 0;
    int firedFrames_ = 0;
    bool hit_ = false;
    // Every live animal's walk, to lead one that moves and to prefer one that stands.
    struct Motion {
        platform::Ref<platform::GameObject> animal;
        platform::Vector3 at{0.f}, velocity{0.f};
        double time = 0;
    };
    std::vector<Motion> motions_;
    platform::Ref<platform::GameObject> tracked_;
    // The zone in the crosshair and how it moves (a walking animal's head bobs).
    platform::Ref<platform::GameObject> zone_;
    platform::Vector3 zoneAt_{0.f}, zoneVelocity_{0.f};
    double zoneTime_ = 0;
    float shotRadius_ = 0.f;
    double aimingSince_ = 0;
    platform::Vector2 lastWant_{0.f};
    int64_t lastAimFrame_ = -10;
    platform::Vector3 Velocity(platform::GameObject* animal) const;
    bool Charging(platform::GameObject* animal, platform::Vector3 eye) const;
    bool Ignored(platform::GameObject* animal) const;
    // Misses in a row per animal (by handle slot), and animals let be until a game time.
    std::map<uint32_t, int> misses_;
    std::map<uint32_t, double> ignoredUntil_;
    float shotDistance_ = 0.f;
    std::string shotZone_;
    std::string organ_;
    // --autoplay-trace: what the bot does and what lies around it, every two seconds; where the
    // aim ray goes as it fires.
    // Whether the shot in flight has struck: its animal lost health or died, or a kill was counted.
    bool Landed() const;
    void TraceState(platform::Vector3 eye, const char* doing);
    static void TraceAimRay(game::FPSController& view, float error, float tolerance);
    double nextReport_ = 0;
};

}  // namespace bot
