#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/ai/AnimalNoise.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace platform {

class Animation;
class GameObject;
class NavMeshAgent;
class Terrain;

enum class AnimalTemper { Calm, Skittish, Aggressive };
enum class AnimalState { Idle, Graze, Wander, Flee, Hunt, Attack, Dead };

// An animal that lives on the navmesh: it idles, grazes and wanders (herd kinds keep together),
// sees the player in a cone and hears shots and bullet impacts, and by its temper flees or hunts.
// A hunter that comes inside attackRange is bitten every attackRate seconds: the target object
// receives the message "DamagePlayer" with attackDamage.
//
// Needs a NavMeshAgent on the same object (it walks the animal) and uses the object's Animation
// for the clips named below when they exist. The message "ApplyDamage" lowers currentHealth; a
// wounded animal warns its herd. At zero it stops and plays its death clip; removing the object is
// up to whoever dealt the damage.
class AnimalAI : public Behaviour {
public:
    // Health: what the game reads to show the animal's state.
    float startingHealth = 100.0f;
    float currentHealth = 100.0f;
    // Set by a game-side health holder that takes the damage itself: the message "ApplyDamage"
    // then leaves the health alone and the holder reports each wound through Wound().
    bool healthOwned = false;

    // The kind's settings. Herd mates are animals of the same kind with `herd` set.
    std::string kind;
    std::string temper = "calm";          // "calm", "skittish" or "aggressive"
    float walkSpeed = 1.6f;               // m/s while wandering
    float runSpeed = 7.0f;                // m/s while fleeing or hunting
    float sightRange = 60.0f;             // metres
    float sightAngle = 140.0f;            // degrees, the whole cone ahead
    float shotHearingRange = 180.0f;      // metres a gunshot carries for this kind
    float impactHearingRange = 35.0f;     // metres a bullet impact carries
    float attackDamage = 10.0f;
    float attackRate = 1.5f;              // seconds between two attacks
    float attackRange = 2.5f;             // metres from the target where it bites
    float huntRange = 35.0f;              // an aggressive kind hunts a hunter seen this close
    // False: the hunter is left alone (no hunt, no bite), as before a level's hunt has begun; a
    // hunt already running is given up, and one within huntRange walks back home.
    bool huntsHunter = true;
    bool herd = false;
    float herdRadius = 30.0f;             // herd mates within this distance keep together
    float wanderRadius = 45.0f;           // around its starting point
    float fleeDistance = 60.0f;           // one flight leg
    float fleeSeconds = 12.0f;            // how long a fright lasts
    std::string targetTag = "Player";

    std::string idleClip = "Idle", walkClip = "Walk", runClip = "Run", attackClip = "Attack",
                deathClip = "Death";
    // Optional: a trot between walk and run, grazing head down, standing alert head up.
    std::string trotClip = "Trot", grazeClip = "Graze", alertClip = "Alert";
    // Ground speeds (m/s) the gait clips were made for; the clip plays at the agent's speed over
    // them so planted feet do not slide. 0 plays the clip at its own rate.
    float walkClipSpeed = 0.0f, trotClipSpeed = 0.0f, runClipSpeed = 0.0f;
    // Metres from the fore to the hind feet: on the terrain the body pitches and rolls to the
    // ground under them, so the feet stand on a slope (0 keeps it level).
    float footSpan = 0.0f;
    static constexpr float kSoundSpeed = 343.0f;  // m/s: a noise reaches each animal this late

    // Seconds between two looks and listens; spread over the animals so they do not all think at once.
    static constexpr float kSenseInterval = 0.2f;
    // Anything closer than this is noticed whichever way the animal faces.
    static constexpr float kNoticeRange = 8.0f;
    // The attack lands this long after it starts, if the target is still in reach.
    static constexpr float kStrikeDelay = 0.35f;

    AnimalState state() const { return state_; }
    AnimalTemper temperament() const { return temper_; }
    static const char* StateName(AnimalState s);
    int stateChanges() const { return stateChanges_; }
    // Seconds it has wanted to move without getting anywhere.
    float stuckSeconds() const { return stuck_; }
    bool wantsToMove() const;
    // Where the current fright or hunt comes from.
    glm::vec3 threat() const { return threat_; }
    glm::vec3 home() const { return home_; }

    // Reactions, also called by the senses and by herd mates.
    void Hear(const glm::vec3& position, NoiseKind kind, const glm::vec3& source);
    // The noise reaches this animal after its distance at the speed of sound, then is heard.
    void HearLater(const glm::vec3& position, NoiseKind kind, const glm::vec3& source);
    void Frighten(const glm::vec3& from, bool warnHerd);
    void StartHunt(GameObject& target);
    void ApplyDamage(float damage);
    // The animal's health is now `health`: at zero it dies, otherwise it reacts to the wound.
    void Wound(float health);

    // Every live animal of the running world, for the noises and the herds.
    static std::vector<AnimalAI*> Live();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    // After the agent has stepped: stand on the terrain itself rather than the navmesh's
    // approximation of it, which may float or sink a few decimetres on slopes.
    void LateUpdate() override;
    void OnDisable() override;
    // Sets the body on the slope under it at once, whether the AI runs or not (an animal placed
    // by hand).
    void SettleOnSlope();

    static void Reflect(TypeBuilder<AnimalAI>& t);

private:
    void SetState(AnimalState s);
    void Sense();
    void Think(float dt);
    void Animate();
    void TrackProgress(float dt);
    GameObject* Target();

    void BeginIdle();
    void BeginGraze();
    void BeginWander();
    bool FleeLeg();
    void Die();

    bool Go(const glm::vec3& where, float speed, float stopAt = 0.3f);
    bool Arrived() const;
    void Halt();
    void FaceTowards(const glm::vec3& p, float dt);
    void LieOnSlope(const Terrain& terrain, glm::vec3 p, float dt);
    glm::vec3 HerdGoal();
    std::vector<AnimalAI*> Mates() const;
    void Play(const std::string& clip, float fade = 0.25f);
    bool HasClip(const std::string& clip) const;

    NavMeshAgent* agent_ = nullptr;
    Animation* anim_ = nullptr;
    Ref<GameObject> target_;
    float targetLookup_ = 0.0f;

    AnimalTemper temper_ = AnimalTemper::Calm;
    AnimalState state_ = AnimalState::Idle;
    int stateChanges_ = 0;
    float stateTime_ = 0.0f;      // seconds in the current state
    float dwell_ = 0.0f;          // how long to stay idle, graze or flee
    float senseTimer_ = 0.0f;
    float stuck_ = 0.0f;
    int repicks_ = 0;
    glm::vec3 lastPos_{0.0f};
    glm::vec3 home_{0.0f};
    glm::vec3 threat_{0.0f};
    glm::vec3 fleeDir_{0.0f, 0.0f, 1.0f};
    bool moving_ = false;         // it has a destination it has not reached
    bool grazeStep_ = false;      // grazing: walking a step rather than standing
    float grazeLeft_ = 0.0f;
    float attackTimer_ = 0.0f;
    float strikeAt_ = -1.0f;      // seconds left until the running attack lands
    float huntRepath_ = 0.0f;
    float enraged_ = 0.0f;        // a wounded hunter keeps hunting this long whatever the range
    std::string clip_;
    glm::quat tilt_{1.0f, 0.0f, 0.0f, 0.0f};  // the slope's turn of the body, eased in
    float alert_ = 0.0f;          // seconds left standing head up after a sight or a far noise
    struct Noise {
        float due;                // seconds until it reaches this animal
        glm::vec3 position, source;
        NoiseKind kind;
    };
    std::vector<Noise> coming_;   // noises still on their way through the air
    void HearArrived(float dt);
    void Pace(const std::string& clip, float madeFor, float speed);
    std::vector<std::string> clips_;   // the clips its Animation has
};

}  // namespace platform
