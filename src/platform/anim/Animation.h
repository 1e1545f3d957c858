#pragma once
// Clip player component: named clips (from a model and/or single clip assets) driving the
// transforms below its object, which stands for the model root.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/assets/AnimationClipData.h"
#include "platform/assets/ModelData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace platform {

// Scene files: AlwaysAnimate 0, BasedOnRenderers 1.
enum class AnimationCullingType { AlwaysAnimate = 0, BasedOnRenderers = 1 };

class Animation : public Behaviour, public AnimationDriver {
public:
    // Fields. Every clip of `model`, then `clips`; a later clip of the same name wins.
    Asset<ModelData> model;
    std::vector<Asset<AnimationClipData>> clips;
    std::string clip;  // the default clip (the first one when empty)
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // for clips whose state does not say otherwise
    AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;

    static void Reflect(TypeBuilder<Animation>& t);

    AnimationState* AddClip(std::shared_ptr<const AnimationClipData> data, const std::string& name = {});
    void RemoveClip(const std::string& name);
    size_t clipCount();
    // Rebuilds the clip list from the fields (after changing them in code); stops playback.
    void ReloadClips();

    // False (with a warning) for an unknown clip.
    bool Play();  // the default clip
    bool Play(const std::string& name);
    bool CrossFade(const std::string& name, float fadeSeconds = 0.3f);
    bool PlayQueued(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name);
    bool isPlaying();
    // Null for an unknown clip.
    AnimationState* GetState(const std::string& name);
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    const std::string& defaultClip();
    // Writes the pose of the current clip times now (after setting normalizedTime by hand).
    void Sample();

    // Off screen, a BasedOnRenderers player keeps its clock running but writes no poses.
    // The renderer reports visibility.
    void SetCulled(bool culled) { culled_ = culled; }
    bool culled() const { return culled_; }

    ClipPlayer& player();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void AnimationTick(float dt) override;

    // Reflected method forms.
    void PlayByName(const std::string& name) { Play(name); }
    void StopAll() { Stop(); }

private:
    void EnsureClips();
    bool Warn(const std::string& what, const std::string& name);

    ClipPlayer player_;
    bool built_ = false;
    bool culled_ = false;
    std::string defaultName_;
    std::weak_ptr<AnimationSystem> system_;
};

}  // namespace platform
