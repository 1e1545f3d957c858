#pragma once
// State machine component: a controller's parameters and transitions choose which clip plays;
// the clips are played and blended by the same player as Animation.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/assets/AnimationClipData.h"
#include "platform/assets/ModelData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace platform {

class Animator : public Behaviour, public AnimationDriver {
public:
    // Fields.
    Asset<AnimatorController> controller;  // {"asset": path} or the description inline
    Asset<ModelData> model;                // clips by name, for the states
    std::vector<Asset<AnimationClipData>> clips;
    float speed = 1.f;  // multiplies every state's speed

    static void Reflect(TypeBuilder<Animator>& t);

    void SetController(std::shared_ptr<const AnimatorController> c);
    void AddClip(std::shared_ptr<const AnimationClipData> data, const std::string& name = {});

    // Parameters. An unknown name or a parameter of another type is warned about once and ignored.
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;

    // The state being played (the destination once a transition has begun); empty without a controller.
    const std::string& currentState() const;
    bool IsInState(const std::string& name) const { return currentState() == name; }
    bool IsInTransition() const { return transitionLeft_ > 0.f; }
    // Normalised time of the current state (seconds / clip length; seconds for a state without a clip).
    float currentNormalizedTime() const;
    // Jumps to (or fades into) a state by name; false for an unknown state.
    bool Play(const std::string& state);
    bool CrossFade(const std::string& state, float seconds);

    ClipPlayer& player() { return player_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void AnimationTick(float dt) override;

    // Reflected method forms.
    void SetTriggerByName(const std::string& name) { SetTrigger(name); }

private:
    struct Value {
        float f = 0.f;
        bool b = false;
    };
    void EnsureSetup();
    Value* Param(const std::string& name, AnimatorController::ParameterType type, const char* call);
    const Value* Param(const std::string& name, AnimatorController::ParameterType type, const char* call) const;
    void Enter(int state, float fade);
    bool Passes(const AnimatorController::Transition& t) const;
    void Evaluate();

    ClipPlayer player_;
    std::shared_ptr<const AnimatorController> active_;
    std::vector<Value> values_;
    int current_ = -1;
    float stateTime_ = 0.f;
    float transitionLeft_ = 0.f;
    bool clipsBuilt_ = false;
    mutable std::vector<std::string> warned_;
    std::weak_ptr<AnimationSystem> system_;
};

}  // namespace platform
