#pragma once
// A chasing biter on a navigation agent: runs at a player within max_followdistance and, in reach,
// turns to it and bites every punchRate seconds. A bite opens its bite volume (enemycol) from 0.5 s
// to 1.5 s after it starts; the volume's damageGiver does the harm.
#include <string>

#include "platform/assets/SoundClipData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace platform {
class Animation;
class Animator;
class AudioSource;
class CapsuleCollider;
class NavMeshAgent;
}  // namespace platform

namespace game {

class PrisonDogcontroller : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> Target;
    bool dead = false;
    float navstopdistance = 2.f;
    float punchRate = 0.f;
    float max_followdistance = 25.f;
    platform::Ref<platform::CapsuleCollider> enemycol;
    platform::Asset<platform::SoundClipData> barksound, runningsound, attacksound;

    static constexpr float kOpenAfter = 0.5f;
    static constexpr float kCloseAfter = 1.5f;

    void Start() override;
    void Update() override;
    void re_oncollider();
    void re_offcollider();

    float distance() const { return distance_; }
    bool canPunch() const { return canPunch_; }
    int bites() const { return bites_; }

    static void Reflect(platform::TypeBuilder<PrisonDogcontroller>& t);

private:
    void Bite();

    // A dog without a state machine plays its model's clips: Idle, Run and Attack.
    void PlayClips();

    platform::Animator* animator = nullptr;
    platform::Animation* clips_ = nullptr;
    std::string clip_;
    float attackLeft_ = 0.f;
    platform::NavMeshAgent* navAgent = nullptr;
    platform::AudioSource* audio = nullptr;
    float distance_ = 0.f;
    bool canPunch_ = false;
    float rate = 0.f;
    float YPrevAngle = 0.f;
    float m_Yaw = 0.f;
    int bites_ = 0;
};

}  // namespace game
