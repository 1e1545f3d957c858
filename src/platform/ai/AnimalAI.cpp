/*
 * Runs one animal as a state machine: it idles, grazes and wanders until it sees or hears
 * something or is hurt, then flees or hunts according to its temper. Update drives the frame in a
 * fixed order: sensing, noises that have arrived, the state's own step, the check for being stuck,
 * then the clip to play. States are changed through SetState, which resets the clocks they share,
 * and movement is asked of the agent through Go and Halt. A registry of enabled animals lets herd
 * members find and alarm each other. LateUpdate then fits the body to the terrain.
 */
#include "platform/ai/AnimalAI.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Terrain.h"

namespace platform {

namespace {

std::vector<Ref<AnimalAI>>& Registry() {
    static std::vector<Ref<AnimalAI>> all;
    return all;
}

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// Heights are left out: an animal on a ledge 10 m above the hunter but 3 m to the side counts as 3
// m away.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(Flat(a - b)); }

// Positive angles go from +z towards +x: (0, 0, 1) turned by 90 degrees becomes (1, 0, 0), the
// same sense as the yaw in FaceTowards.
glm::vec3 Turned(const glm::vec3& dir, float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return {dir.x * c + dir.z * s, 0.0f, -dir.x * s + dir.z * c};
}

glm::vec3 RandomDirection() {
    const float a = Random::Range(0.0f, 6.2831853f);
    return {std::sin(a), 0.0f, std::cos(a)};
}

AnimalTemper ParseTemper(const std::string& t, const std::string& who) {
    if (t == "calm") return AnimalTemper::Calm;
    if (t == "skittish") return AnimalTemper::Skittish;
    if (t == "aggressive") return AnimalTemper::Aggressive;
    spdlog::warn("AnimalAI on '{}': unknown temper '{}', taken as calm", who, t);
    return AnimalTemper::Calm;
}

}  // namespace

void AnimalAI::Reflect(TypeBuilder<AnimalAI>& t) {
    t.field("startingHealth", &AnimalAI::startingHealth)
        .field("currentHealth", &AnimalAI::currentHealth)
        .field("kind", &AnimalAI::kind)
        .field("temper", &AnimalAI::temper)
        .field("walkSpeed", &AnimalAI::walkSpeed)
        .field("runSpeed", &AnimalAI::runSpeed)
        .field("sightRange", &AnimalAI::sightRange)
        .field("sightAngle", &AnimalAI::sightAngle)
        .field("shotHearingRange", &AnimalAI::shotHearingRange)
        .field("impactHearingRange", &AnimalAI::impactHearingRange)
        .field("attackDamage", &AnimalAI::attackDamage)
        .field("attackRate", &AnimalAI::attackRate)
        .field("attackRange", &AnimalAI::attackRange)
        .field("huntRange", &AnimalAI::huntRange)
        .field("huntsHunter", &AnimalAI::huntsHunter)
        .field("herd", &AnimalAI::herd)
        .field("herdRadius", &AnimalAI::herdRadius)
        .field("wanderRadius", &AnimalAI::wanderRadius)
        .field("fleeDistance", &AnimalAI::fleeDistance)
        .field("fleeSeconds", &AnimalAI::fleeSeconds)
        .field("targetTag", &AnimalAI::targetTag)
        .field("idleClip", &AnimalAI::idleClip)
        .field("walkClip", &AnimalAI::walkClip)
        .field("runClip", &AnimalAI::runClip)
        .field("attackClip", &AnimalAI::attackClip)
        .field("deathClip", &AnimalAI::deathClip)
        .field("trotClip", &AnimalAI::trotClip)
        .field("grazeClip", &AnimalAI::grazeClip)
        .field("alertClip", &AnimalAI::alertClip)
        .field("walkClipSpeed", &AnimalAI::walkClipSpeed)
        .field("trotClipSpeed", &AnimalAI::trotClipSpeed)
        .field("runClipSpeed", &AnimalAI::runClipSpeed)
        .field("footSpan", &AnimalAI::footSpan)
        .method("ApplyDamage", &AnimalAI::ApplyDamage);
}

const char* AnimalAI::StateName(AnimalState s) {
    switch (s) {
        case AnimalState::Idle: return "idle";
        case AnimalState::Graze: return "graze";
        case AnimalState::Wander: return "wander";
        case AnimalState::Flee: return "flee";
        case AnimalState::Hunt: return "hunt";
        case AnimalState::Attack: return "attack";
        case AnimalState::Dead: return "dead";
    }
    return "?";
}

// Tidies the registry on the way: live entries move down over empty ones, and as keep never passes
// the entry being read, none is lost. The result is a separate list, so the registry may change
// while a caller walks it.
std::vector<AnimalAI*> AnimalAI::Live() {
    auto& all = Registry();
    std::vector<AnimalAI*> out;
    out.reserve(all.size());
    size_t keep = 0;
    for (auto& r : all) {
        if (AnimalAI* a = r.get()) {
            out.push_back(a);
            all[keep++] = r;
        }
    }
    all.resize(keep);
    return out;
}

// Turns the temper text into the enum once; later changes to the text have no effect. With a
// startingHealth of 100, a currentHealth of 150 becomes 100 and 80 stays 80.
void AnimalAI::Awake() {
    temper_ = ParseTemper(temper, gameObject()->name());
    if (startingHealth <= 0.0f) startingHealth = 1.0f;
    currentHealth = std::min(currentHealth, startingHealth);
}

void AnimalAI::OnEnable() {
    auto& all = Registry();
    if (std::none_of(all.begin(), all.end(), [this](const Ref<AnimalAI>& r) { return r.get() == this; }))
        all.emplace_back(this);
}

void AnimalAI::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove_if(all.begin(), all.end(), [this](const Ref<AnimalAI>& r) { return r.get() == this || !r; }),
              all.end());
}

void AnimalAI::Start() {
    agent_ = GetComponent<NavMeshAgent>();
    if (!agent_) spdlog::warn("AnimalAI on '{}': no NavMeshAgent, it stays where it is", gameObject()->name());
    anim_ = GetComponent<Animation>();
    if (anim_) {
        // clips_ lists the clips this model really has; HasClip asks it, so an empty or missing
        // name counts as absent and gets a substitute in Play.
        for (const std::string* c : {&idleClip, &walkClip, &runClip, &attackClip, &deathClip, &trotClip, &grazeClip, &alertClip})
            if (!c->empty() && anim_->GetState(*c)) clips_.push_back(*c);
    }
    home_ = transform()->position();
    lastPos_ = home_;
    // Spread the thinking of animals made in the same frame.
    senseTimer_ = Random::Range(0.0f, kSenseInterval);
    if (state_ == AnimalState::Idle) BeginIdle();
    Animate();
}

bool AnimalAI::HasClip(const std::string& clip) const {
    return std::find(clips_.begin(), clips_.end(), clip) != clips_.end();
}

void AnimalAI::Play(const std::string& clip, float fade) {
    if (!anim_ || clip == clip_) return;
    const std::string* use = &clip;
    if (!HasClip(*use)) {
        // A kind without its own walk runs slowly; one without an attack stands.
        if (*use == walkClip && HasClip(runClip)) use = &runClip;
        else if (HasClip(idleClip)) use = &idleClip;
        else return;
    }
    // Remembers the name asked for, not the substitute, so that asking again each frame returns at
    // the top and does not restart the substitute's fade.
    clip_ = clip;
    if (*use == deathClip) anim_->Play(*use);
    else anim_->CrossFade(*use, fade);
}

// A change to the present state is ignored and leaves stateTime_ running, which is why Frighten
// resets that clock itself. Leaving Attack gives the agent back the movement and turning that the
// attack took from it; without that it would go on without turning to its path.
void AnimalAI::SetState(AnimalState s) {
    if (s == state_) return;
    if (state_ == AnimalState::Attack && agent_) {
        agent_->isStopped = false;
        agent_->updateRotation = true;
    }
    state_ = s;
    stateTime_ = 0.0f;
    ++stateChanges_;
    repicks_ = 0;
}

bool AnimalAI::wantsToMove() const {
    return moving_ && agent_ && agent_->enabled() && !agent_->isStopped && state_ != AnimalState::Dead &&
           state_ != AnimalState::Attack;
}

// Returns null for a target that is missing or inactive. The known target is kept while it is
// active, so the search by tag runs only after it is lost.
GameObject* AnimalAI::Target() {
    GameObject* t = target_.get();
    if ((!t || !t->activeInHierarchy()) && targetLookup_ <= 0.0f) {
        t = GameObject::FindWithTag(targetTag);
        target_ = Ref<GameObject>(t);
        targetLookup_ = 1.0f;  // looked up at most once a second while there is none
    }
    return t && t->activeInHierarchy() ? t : nullptr;
}

// ---- movement --------------------------------------------------------------------------------

bool AnimalAI::Go(const glm::vec3& where, float speed, float stopAt) {
    if (!agent_ || !agent_->enabled()) return false;
    agent_->speed = speed;
    agent_->stoppingDistance = stopAt;
    agent_->isStopped = false;
    moving_ = agent_->SetDestination(where);
    return moving_;
}

// True also when there is nothing to walk, so the states move on instead of waiting. A path still
// being worked out is not arrival, but one that came to nothing is, and the caller then picks its
// next step.
bool AnimalAI::Arrived() const {
    if (!agent_ || !moving_) return true;
    if (agent_->pathPending()) return false;
    return agent_->reachedDestination() || !agent_->hasPath();
}

void AnimalAI::Halt() {
    moving_ = false;
    if (agent_ && agent_->enabled()) agent_->ResetPath();
}

void AnimalAI::FaceTowards(const glm::vec3& p, float dt) {
    glm::vec3 d = Flat(p - transform()->position());
    if (glm::dot(d, d) < 1e-6f) return;
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const glm::quat want = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    transform()->SetRotation(glm::slerp(transform()->rotation(), want, std::clamp(dt * 6.0f, 0.0f, 1.0f)));
}

// Finds living animals of the same kind within this animal's own herdRadius, itself left out. An
// animal without a kind or with herd off has no mates and is not found by others.
std::vector<AnimalAI*> AnimalAI::Mates() const {
    std::vector<AnimalAI*> out;
    if (!herd || kind.empty()) return out;
    const glm::vec3 me = transform()->position();
    for (AnimalAI* a : Live()) {
        if (a == this || !a->herd || a->kind != kind || a->state_ == AnimalState::Dead) continue;
        if (FlatDistance(a->transform()->position(), me) <= herdRadius) out.push_back(a);
    }
    return out;
}

glm::vec3 AnimalAI::HerdGoal() {
    const glm::vec3 me = transform()->position();
    const auto mates = Mates();
    // The herd follows its oldest member; the others keep near where it heads.
    AnimalAI* lead = this;
    // The lowest handle index leads, a rule that needs no stored leader and passes to the next
    // lowest when the leader dies or strays.
    for (AnimalAI* m : mates)
        if (m->handleIndex() < lead->handleIndex()) lead = m;
    if (lead != this) {
        const glm::vec3 base = lead->moving_ && lead->agent_ ? lead->agent_->destination() : lead->transform()->position();
        const glm::vec2 off = Random::insideUnitCircle() * std::max(4.0f, herdRadius * 0.3f);
        return base + glm::vec3(off.x, 0.0f, off.y);
    }
    // Wander about the starting point, pulled back when it has strayed.
    glm::vec2 off = Random::insideUnitCircle() * wanderRadius;
    glm::vec3 goal = home_ + glm::vec3(off.x, 0.0f, off.y);
    // With a wanderRadius of 40, an animal under 20 m from home walks 10 to 40 m from where it
    // stands; farther out the goal lies within 40 m of home.
    if (FlatDistance(me, home_) < wanderRadius * 0.5f) goal = me + RandomDirection() * Random::Range(10.0f, wanderRadius);
    return goal;
}

// ---- states ----------------------------------------------------------------------------------

void AnimalAI::BeginIdle() {
    SetState(AnimalState::Idle);
    Halt();
    dwell_ = Random::Range(2.0f, 6.0f);
}

void AnimalAI::BeginGraze() {
    SetState(AnimalState::Graze);
    Halt();
    dwell_ = Random::Range(6.0f, 14.0f);
    grazeStep_ = false;
    grazeLeft_ = Random::Range(1.5f, 4.0f);
}

void AnimalAI::BeginWander() {
    SetState(AnimalState::Wander);
    for (int tries = 0; tries < 4; ++tries)
        if (Go(HerdGoal(), walkSpeed, 0.5f)) return;
    BeginIdle();
}

// Runs one leg of a flight, along fleeDir_ if possible and else at ever wider turns to either
// side. With a fleeDistance of 40, a goal that ends up under 12 m away is passed over. The
// direction that worked is kept, so the next leg carries on from it and does not swing back.
bool AnimalAI::FleeLeg() {
    static constexpr float kTurns[] = {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 100.0f, -100.0f, 150.0f, -150.0f};
    const glm::vec3 me = transform()->position();
    for (float turn : kTurns) {
        const glm::vec3 dir = Turned(fleeDir_, turn);
        const glm::vec3 goal = me + dir * fleeDistance;
        if (!Go(goal, runSpeed, 1.0f)) continue;
        // A destination snapped back beside the animal (a cliff, the edge of the land) is no flight.
        if (agent_ && FlatDistance(agent_->destination(), me) < fleeDistance * 0.3f) continue;
        fleeDir_ = dir;
        return true;
    }
    return moving_;
}

// An aggressive animal turns on its target instead of fleeing, and ignores the fright if there is
// none. Others flee straight away from the given point; standing on it, they take a random
// direction, as there is no vector to normalize.
void AnimalAI::Frighten(const glm::vec3& from, bool warnHerd) {
    if (state_ == AnimalState::Dead) return;
    if (temper_ == AnimalTemper::Aggressive) {
        if (GameObject* t = Target()) StartHunt(*t);
        return;
    }
    threat_ = from;
    glm::vec3 away = Flat(transform()->position() - from);
    fleeDir_ = glm::dot(away, away) > 1e-4f ? glm::normalize(away) : RandomDirection();
    dwell_ = fleeSeconds;
    const bool already = state_ == AnimalState::Flee;
    SetState(AnimalState::Flee);
    if (already) stateTime_ = 0.0f;
    FleeLeg();
    // Mates are told with warnHerd false, so the alarm reaches one ring of neighbours and cannot
    // pass back and forth without end.
    if (warnHerd)
        for (AnimalAI* m : Mates())
            if (m->state_ != AnimalState::Flee) m->Frighten(from, false);
}

// Takes up the target even when already hunting, but then leaves the state and route timer alone.
// A new hunt sets the timer to 0, so that Think asks for a route at its next step.
void AnimalAI::StartHunt(GameObject& target) {
    if (state_ == AnimalState::Dead || !huntsHunter) return;
    target_ = Ref<GameObject>(&target);
    threat_ = target.transform()->position();
    if (state_ != AnimalState::Hunt && state_ != AnimalState::Attack) {
        SetState(AnimalState::Hunt);
        huntRepath_ = 0.0f;
    }
}

// Queues a noise to be heard once sound has covered the distance. The delay uses the full distance
// with height, the range test only the flat one; Hear tests the range again on arrival, from where
// the animal then stands.
void AnimalAI::HearLater(const glm::vec3& position, NoiseKind kind, const glm::vec3& source) {
    if (state_ == AnimalState::Dead || !isActiveAndEnabled()) return;
    const float range = kind == NoiseKind::Gunshot ? shotHearingRange : impactHearingRange;
    const float d = glm::distance(position, transform()->position());
    // Beyond its hearing it never arrives; keep nothing for it.
    if (FlatDistance(position, transform()->position()) > range) return;
    coming_.push_back({d / kSoundSpeed, position, source, kind});
}

void AnimalAI::HearArrived(float dt) {
    if (coming_.empty()) return;
    std::vector<Noise> now;
    for (auto it = coming_.begin(); it != coming_.end();) {
        it->due -= dt;
        if (it->due <= 0.0f) {
            now.push_back(*it);
            it = coming_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Noise& n : now) Hear(n.position, n.kind, n.source);
}

void AnimalAI::Hear(const glm::vec3& position, NoiseKind kind, const glm::vec3& source) {
    if (state_ == AnimalState::Dead || !isActiveAndEnabled()) return;
    const float range = kind == NoiseKind::Gunshot ? shotHearingRange : impactHearingRange;
    if (FlatDistance(position, transform()->position()) > range) return;
    if (temper_ == AnimalTemper::Aggressive) {
        // A hunter heard nearby is sought out; a far shot only makes it look up.
        GameObject* t = Target();
        if (t && FlatDistance(t->transform()->position(), transform()->position()) <= huntRange * 2.0f) StartHunt(*t);
        else alert_ = 3.0f;
        return;
    }
    // position decides whether the noise is heard, source what is fled from; the two may differ.
    Frighten(source, true);
}

void AnimalAI::ApplyDamage(float damage) {
    if (!healthOwned) Wound(currentHealth - damage);
}

// Takes the health that is left, not the damage: ApplyDamage(10) at 30 passes 20. Zero or less
// kills, and no fright or hunt follows.
void AnimalAI::Wound(float health) {
    if (state_ == AnimalState::Dead) return;
    currentHealth = health;
    if (currentHealth <= 0.0f) {
        currentHealth = 0.0f;
        Die();
        return;
    }
    GameObject* t = Target();
    const glm::vec3 from = t ? t->transform()->position() : transform()->position() - transform()->forward();
    if (temper_ == AnimalTemper::Aggressive) {
        // For 30 seconds Think does not drop the hunt over distance, so a shot from afar still
        // brings the animal in.
        enraged_ = 30.0f;
        if (t) StartHunt(*t);
        for (AnimalAI* m : Mates())
            if (t && m->temper_ == AnimalTemper::Aggressive) m->StartHunt(*t);
        return;
    }
    Frighten(from, true);
}

// The order matters: SetState hands the agent back from an attack, Halt clears the path, which it
// does only on an enabled agent, and then the agent is switched off.
void AnimalAI::Die() {
    SetState(AnimalState::Dead);
    Halt();
    if (agent_) agent_->SetEnabled(false);
    Play(deathClip);
}

// ---- the frame -------------------------------------------------------------------------------

void AnimalAI::Update() {
    const float dt = Time::deltaTime;
    if (state_ == AnimalState::Dead || dt <= 0.0f) return;
    targetLookup_ -= dt;
    stateTime_ += dt;
    enraged_ = std::max(0.0f, enraged_ - dt);
    senseTimer_ -= dt;
    if (senseTimer_ <= 0.0f) {
        // Adding the interval keeps the beat steady; after a frame longer than that the lost beats
        // are dropped, or Sense would run on several frames in a row to catch up.
        senseTimer_ += kSenseInterval;
        if (senseTimer_ <= 0.0f) senseTimer_ = kSenseInterval;
        Sense();
    }
    HearArrived(dt);
    if (state_ == AnimalState::Dead) return;
    alert_ = std::max(0.0f, alert_ - dt);
    Think(dt);
    TrackProgress(dt);
    Animate();
}

void AnimalAI::LateUpdate() {
    const Terrain* terrain = Terrain::activeTerrain;
    if (!terrain || !agent_ || !agent_->enabled() || state_ == AnimalState::Dead) return;
    glm::vec3 p = transform()->position();
    const float ground = terrain->SampleHeight(p);
    // Far from the terrain it walks something else (a bridge, a roof): leave it there.
    if (std::fabs(ground - p.y) > 1.0f) return;
    if (ground != p.y) {
        p.y = ground;
        transform()->SetPosition(p);
    }
    if (footSpan > 0.0f) LieOnSlope(*terrain, p, Time::deltaTime);
}

void AnimalAI::SettleOnSlope() {
    // A step long enough for the easing to arrive in it.
    if (Terrain::activeTerrain && footSpan > 0.0f) LieOnSlope(*Terrain::activeTerrain, transform()->position(), 1.0f);
}

// The agent turns the body about the vertical only; here it takes the ground's pitch under its
// fore and hind feet and the roll across them, eased in, and at most 30 degrees each way.
void AnimalAI::LieOnSlope(const Terrain& terrain, glm::vec3 p, float dt) {
    glm::vec3 f = Flat(transform()->forward());
    if (glm::dot(f, f) < 1e-8f) return;
    f = glm::normalize(f);
    const glm::vec3 up(0, 1, 0), r(f.z, 0.0f, -f.x);
    const float half = 0.5f * footSpan, side = 0.25f * footSpan, steepest = std::tan(glm::radians(30.0f));
    // Gives the slope along an axis from the heights at both ends: with a footSpan of 2, ground
    // 0.5 m higher 1 m ahead than 1 m behind gives 0.25, about 14 degrees.
    auto rise = [&](glm::vec3 axis, float reach) {
        const float d = terrain.SampleHeight(p + axis * reach) - terrain.SampleHeight(p - axis * reach);
        return std::clamp(d / (2.0f * reach), -steepest, steepest);
    };
    const glm::vec3 fw = glm::normalize(f + up * rise(f, half));
    const glm::vec3 bodyUp = glm::normalize(glm::cross(fw, glm::normalize(r + up * rise(r, side))));
    const glm::quat yaw = glm::quat_cast(glm::mat3(r, up, f));
    // The lean is split from the heading by removing the yaw, so only the lean is eased: the body
    // turns with the agent at once while its tilt follows over some frames.
    const glm::quat want = glm::quat_cast(glm::mat3(glm::cross(bodyUp, fw), bodyUp, fw)) * glm::inverse(yaw);
    tilt_ = glm::normalize(glm::slerp(tilt_, want, std::clamp(dt * 2.5f, 0.0f, 1.0f)));
    transform()->SetRotation(tilt_ * yaw);
}

void AnimalAI::Sense() {
    GameObject* t = Target();
    if (!t) return;
    const glm::vec3 me = transform()->position();
    const glm::vec3 to = Flat(t->transform()->position() - me);
    const float d = glm::length(to);
    // Held off the hunter, an aggressive kind that has come within reach of a charge walks back
    // to where it lives, so the hunt does not begin with it at the hunter's feet.
    if (!huntsHunter && temper_ == AnimalTemper::Aggressive) {
        if (d <= huntRange && state_ != AnimalState::Wander && state_ != AnimalState::Dead) {
            SetState(AnimalState::Wander);
            if (!Go(home_, walkSpeed, 0.5f)) BeginIdle();
        }
        return;
    }
    if (d > sightRange) return;
    // Within kNoticeRange facing does not matter; farther off the target must lie in the sight
    // cone. sightAngle is the full width, so 120 allows 60 degrees to either side, a cosine of
    // 0.5.
    bool seen = d <= kNoticeRange;
    if (!seen && d > 1e-3f) {
        const float cosHalf = std::cos(glm::radians(std::clamp(sightAngle, 0.0f, 360.0f) * 0.5f));
        seen = glm::dot(glm::normalize(Flat(transform()->forward())), to / d) >= cosHalf;
    }
    if (!seen) return;
    switch (temper_) {
        case AnimalTemper::Aggressive:
            if (d <= huntRange) StartHunt(*t);
            break;
        case AnimalTemper::Skittish:
            // Frighten sets stateTime_ back to 0, so sight redirects a flight only every 2 seconds
            // or so rather than at each sensing.
            if (state_ != AnimalState::Flee || stateTime_ > 2.0f) Frighten(t->transform()->position(), true);
            break;
        case AnimalTemper::Calm:
            if (d <= kNoticeRange && state_ != AnimalState::Flee) Frighten(t->transform()->position(), true);
            else alert_ = 2.0f;  // it watches the hunter, head up
            break;
    }
}

void AnimalAI::Think(float dt) {
    switch (state_) {
        case AnimalState::Idle:
            if (stateTime_ >= dwell_) {
                const bool grazer = temper_ != AnimalTemper::Aggressive;
                if (grazer && Random::value() < 0.45f) BeginGraze();
                else BeginWander();
            }
            break;
        case AnimalState::Graze:
            if (stateTime_ >= dwell_) {
                BeginWander();
                break;
            }
            grazeLeft_ -= dt;
            // A grazer alternates: standing ends when grazeLeft_ runs out, a step of 1.5 to 4 m
            // when it arrives. A step the agent refuses turns straight back into standing.
            if (grazeStep_ ? Arrived() : grazeLeft_ <= 0.0f) {
                grazeStep_ = !grazeStep_;
                grazeLeft_ = Random::Range(2.0f, 5.0f);
                if (grazeStep_ && !Go(transform()->position() + RandomDirection() * Random::Range(1.5f, 4.0f),
                                      walkSpeed * 0.4f, 0.2f))
                    grazeStep_ = false;
                if (!grazeStep_) Halt();
            }
            break;
        case AnimalState::Wander:
            if (Arrived()) BeginIdle();
            break;
        case AnimalState::Flee:
            if (stateTime_ >= dwell_) {
                BeginIdle();
                home_ = transform()->position();  // it settles where the flight ended
            } else if (Arrived()) {
                FleeLeg();
            }
            break;
        case AnimalState::Hunt:
        case AnimalState::Attack: {
            GameObject* t = Target();
            if (!t || !huntsHunter) {
                BeginIdle();
                break;
            }
            const glm::vec3 tp = t->transform()->position();
            const float d = FlatDistance(tp, transform()->position());
            // With a huntRange of 40 the hunt is given up only beyond 60 m, so an animal near the
            // edge does not start and stop by turns.
            if (d > huntRange * 1.5f && enraged_ <= 0.0f) {
                BeginWander();
                break;
            }
            if (state_ == AnimalState::Hunt) {
                if (d <= attackRange) {
                    SetState(AnimalState::Attack);
                    Halt();
                    if (agent_) {
                        agent_->isStopped = true;
                        agent_->updateRotation = false;
                    }
                    attackTimer_ = attackRate;  // the first bite comes at once
                    strikeAt_ = -1.0f;
                    break;
                }
                huntRepath_ -= dt;
                // The target moves, so the route is renewed every 0.4 seconds. Stopping at 0.7 of
                // attackRange puts the animal well inside the reach that starts the attack: for 2
                // m, at 1.4 m.
                if (huntRepath_ <= 0.0f || !moving_) {
                    huntRepath_ = 0.4f;
                    Go(tp, runSpeed, attackRange * 0.7f);
                }
                break;
            }
            // Attack: face the target and bite at the kind's rate.
            FaceTowards(tp, dt);
            // strikeAt_ is below zero when no bite is under way. Otherwise it counts down from
            // kStrikeDelay, and damage is sent on the frame it crosses zero, if the target is
            // still within 1.3 times attackRange.
            if (strikeAt_ >= 0.0f) {
                strikeAt_ -= dt;
                if (strikeAt_ < 0.0f && d <= attackRange * 1.3f) t->SendMessage("DamagePlayer", attackDamage);
            }
            attackTimer_ += dt;
            // A bite under way is finished first. Attack starts at attackRange but ends only
            // beyond 1.3 times that, 2 m and 2.6 m for example, which stops the states from
            // flickering at the edge.
            if (strikeAt_ < 0.0f && d > attackRange * 1.3f) {
                SetState(AnimalState::Hunt);
                huntRepath_ = 0.0f;
                break;
            }
            if (attackTimer_ >= attackRate && strikeAt_ < 0.0f) {
                attackTimer_ = 0.0f;
                strikeAt_ = kStrikeDelay;
                // Play ignores the clip it was last asked for, so without this a bite soon after
                // another could go unshown.
                clip_.clear();
                Play(attackClip, 0.1f);
            }
            break;
        }
        case AnimalState::Dead:
            break;
    }
}

void AnimalAI::TrackProgress(float dt) {
    const glm::vec3 p = transform()->position();
    const float moved = FlatDistance(p, lastPos_);
    lastPos_ = p;
    if (!wantsToMove() || (agent_ && agent_->pathPending())) {
        stuck_ = 0.0f;
        return;
    }
    // Slower than a fifth of its walk counts as getting nowhere.
    if (moved >= dt * walkSpeed * 0.2f) {
        stuck_ = 0.0f;
        return;
    }
    stuck_ += dt;
    // A new try does not clear stuck_, so in an unbroken standstill the tries come at about 3, 6
    // and 9 seconds. The third leads on to the Warp below unless a change of state has cleared
    // repicks_.
    if (stuck_ < 3.0f * static_cast<float>(repicks_ + 1)) return;
    ++repicks_;
    switch (state_) {
        case AnimalState::Flee:
            fleeDir_ = Turned(fleeDir_, Random::Range(60.0f, 180.0f) * (Random::value() < 0.5f ? -1.0f : 1.0f));
            FleeLeg();
            break;
        case AnimalState::Hunt:
            huntRepath_ = 0.0f;
            break;
        case AnimalState::Graze:
            Halt();
            grazeStep_ = false;
            break;
        default:
            if (!Go(transform()->position() + RandomDirection() * 15.0f, walkSpeed, 0.5f)) BeginIdle();
            break;
    }
    if (repicks_ >= 3) {
        // Wedged for good: put it back on the mesh where it stands and start over.
        if (agent_ && agent_->enabled()) agent_->Warp(p);
        stuck_ = 0.0f;
        repicks_ = 0;
        BeginIdle();
    }
}

void AnimalAI::Animate() {
    if (!anim_) return;
    if (state_ == AnimalState::Dead) return Play(deathClip);
    if (state_ == AnimalState::Attack) {
        if (strikeAt_ < 0.0f && attackTimer_ > 0.8f) Play(idleClip);
        return;
    }
    // With a walkSpeed of 1.5 and a runSpeed of 8 it runs above 4.75 m/s, trots above 2.1 and
    // walks above 0.15. A kind without a trot uses its walk up to the run's limit.
    const float v = agent_ ? glm::length(Flat(agent_->velocity())) : 0.0f;
    if (v > (walkSpeed + runSpeed) * 0.5f) Pace(runClip, runClipSpeed, v);
    else if (v > walkSpeed * 1.4f && HasClip(trotClip)) Pace(trotClip, trotClipSpeed, v);
    else if (v > 0.15f) Pace(walkClip, walkClipSpeed, v);
    else if (alert_ > 0.0f && HasClip(alertClip)) Play(alertClip);
    else if (state_ == AnimalState::Graze && HasClip(grazeClip)) Play(grazeClip);
    else Play(idleClip);
}

// A clip made for 2 m/s plays at 1.5 times its speed when the agent does 3. If Play had to use a
// substitute, the speed is left alone, since madeFor belongs to the missing clip.
void AnimalAI::Pace(const std::string& clip, float madeFor, float speed) {
    Play(clip);
    if (madeFor <= 0.0f || !HasClip(clip)) return;
    // The clip's feet are planted for `madeFor` m/s: play it faster or slower with the agent.
    if (AnimationState* s = anim_->GetState(clip)) s->speed = std::clamp(speed / madeFor, 0.4f, 2.5f);
}

}  // namespace platform
