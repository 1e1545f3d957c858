/*
 * Drives a dog that chases the object tagged Player and bites at close range. Update finds the
 * player, steers the NavMeshAgent while the player is within max_followdistance, and within reach
 * turns the dog itself and runs the bite timer. Bite starts the attack and schedules two delayed
 * calls, one enabling the collider enemycol and one disabling it. Animation goes through the
 * Animator or, where there is none, through the named clips in PlayClips.
 */
#include "animals/PrisonDogcontroller.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"

namespace game {

using platform::Vector3;

void PrisonDogcontroller::Reflect(platform::TypeBuilder<PrisonDogcontroller>& t) {
    t.field("Target", &PrisonDogcontroller::Target)
        .field("dead", &PrisonDogcontroller::dead)
        .field("navstopdistance", &PrisonDogcontroller::navstopdistance)
        .field("punchRate", &PrisonDogcontroller::punchRate)
        .field("max_followdistance", &PrisonDogcontroller::max_followdistance)
        .field("enemycol", &PrisonDogcontroller::enemycol)
        .field("barksound", &PrisonDogcontroller::barksound)
        .field("runningsound", &PrisonDogcontroller::runningsound)
        .field("attacksound", &PrisonDogcontroller::attacksound)
        .method("re_oncollider", &PrisonDogcontroller::re_oncollider)
        .method("re_offcollider", &PrisonDogcontroller::re_offcollider);
}

void PrisonDogcontroller::Start() {
    animator = GetComponent<platform::Animator>();
    // clips_ stays null when there is an Animator, and PlayClips then does nothing, so the two
    // never compete.
    if (!animator) clips_ = GetComponent<platform::Animation>();
    navAgent = GetComponent<platform::NavMeshAgent>();
    audio = GetComponent<platform::AudioSource>();
    YPrevAngle = platform::EulerAngles(transform()->rotation()).y;
}

void PrisonDogcontroller::Update() {
    platform::GameObject* player = platform::GameObject::FindWithTag("Player");
    Target = platform::Ref<platform::GameObject>(player);
    platform::Transform* t = transform();
    const Vector3 pos = t->position();
    if (player) distance_ = platform::Distance(player->transform()->position(), pos);
    const Vector3 euler = platform::EulerAngles(t->rotation());
    // Comes before the test for a player, so a dead dog's agent is stopped even when no player
    // exists.
    if (dead) {
        if (navAgent && navAgent->enabled()) {
            // Stopped while the agent is still enabled; the enabled() test above makes this happen
            // once.
            navAgent->isStopped = true;
            navAgent->SetEnabled(false);
        }
        YPrevAngle = euler.y;
        return;
    }
    if (!player) return;
    const Vector3 target = player->transform()->position();
    if (navAgent && distance_ < max_followdistance) {
        if (!navAgent->enabled()) navAgent->SetEnabled(true);
        navAgent->stoppingDistance = navstopdistance;
        navAgent->SetDestination(target);
        // The speed test avoids a division by zero. The parameter is a share of full speed: moving
        // at 2 with a speed of 4 gives 0.5.
        if (animator && navAgent->speed > 0.f) animator->SetFloat("speed", glm::length(navAgent->velocity()) / navAgent->speed);
    }
    // Until the first chase sets it to navstopdistance, the agent's own stopping distance decides
    // the reach.
    const float reach = navAgent ? navAgent->stoppingDistance : navstopdistance;
    canPunch_ = distance_ <= reach;
    if (canPunch_) {
        const Vector3 to = target - pos;
        // With the player straight above or below there is no heading to turn to.
        if (to.x != 0.f || to.z != 0.f) {
            // With x first, the angle is measured from the z axis: a player along +z gives 0
            // degrees, one along +x gives 90.
            const float want = platform::Mathf::Rad2Deg * std::atan2(to.x, to.z);
            // Covers a share of the remaining angle each frame, 12% at 0.02 s, taking the shorter
            // way round.
            const float yaw = platform::Mathf::LerpAngle(euler.y, want, platform::Time::deltaTime * 6.f);
            // The agent would turn it back to its heading while it stands; the dog faces its prey.
            if (navAgent) navAgent->updateRotation = false;
            t->SetRotation(platform::Euler(euler.x, yaw, euler.z));
        }
    } else if (navAgent) {
        // Hands turning back to the agent as soon as the player is out of reach.
        navAgent->updateRotation = true;
    }
    const float yawNow = platform::EulerAngles(t->rotation()).y;
    // The signed turn since the last frame, correct across the wrap: from 350 to 10 degrees is 20,
    // not -340.
    m_Yaw = platform::Mathf::DeltaAngle(YPrevAngle, yawNow);
    if (canPunch_) {
        if (rate > punchRate) {
            rate = 0.f;
            Bite();
        } else {
            // Time counts only within reach. Stepping out pauses the timer without clearing it, so
            // the next bite can come sooner on return.
            rate += platform::Time::deltaTime;
        }
    }
    PlayClips();
    YPrevAngle = yawNow;
}

void PrisonDogcontroller::PlayClips() {
    if (!clips_) return;
    attackLeft_ = std::max(0.f, attackLeft_ - platform::Time::deltaTime);
    const bool running = navAgent && navAgent->enabled() && glm::length(navAgent->velocity()) > 0.5f;
    const std::string want = attackLeft_ > 0.f ? "Attack" : running ? "Run" : "Idle";
    if (want == clip_) return;
    if (clips_->GetState(want)) clips_->CrossFade(want, 0.15f);
    // Remembered even if the clip does not exist, so a missing one is looked up once per change
    // and not every frame.
    clip_ = want;
}

void PrisonDogcontroller::Bite() {
    ++bites_;
    if (audio) {
        // Ends the looping sound, so that only the attack sound is heard during the bite.
        audio->clip = {};
        audio->loop = false;
        audio->Stop();
    }
    if (animator) animator->SetTrigger("Attack");
    // Holds the Attack clip for as long as it takes until the collider is switched off.
    attackLeft_ = kCloseAfter;
    // These strings match the names registered in Reflect; renaming one means changing both
    // places.
    Invoke("re_oncollider", kOpenAfter);
    Invoke("re_offcollider", kCloseAfter);
    if (audio && attacksound) audio->PlayOneShot(attacksound, 0.6f);
}

void PrisonDogcontroller::re_oncollider() {
    if (auto* c = enemycol.get()) c->SetEnabled(true);
}

void PrisonDogcontroller::re_offcollider() {
    if (auto* c = enemycol.get()) c->SetEnabled(false);
    // The bark loop that Bite cut off starts again here, once the bite is over.
    if (audio && barksound) {
        audio->clip = barksound;
        audio->loop = true;
        audio->Play();
    }
}

}  // namespace game
