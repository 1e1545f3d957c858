/*
 * Builds a clip player from the component's fields and forwards playback calls to it. Building is
 * lazy: calls go through player() or call EnsureClips directly, so other code may use the
 * component before its Awake. OnEnable registers it with the running engine's AnimationSystem,
 * whose Step then drives AnimationTick until OnDisable takes it out again. Start plays the default
 * clip if nothing else is playing by then.
 */
#include "platform/anim/Animation.h"

#include <spdlog/spdlog.h>

#include "platform/assets/AssetCache.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {

void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.field("model", &Animation::model)
        .field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("wrapMode", &Animation::wrapMode)
        .field("cullingType", &Animation::cullingType)
        .method("Play", &Animation::PlayByName)
        .method("Stop", &Animation::StopAll);
}

// Runs its body once per build; ReloadClips clears built_ to run it again. Model clips go in
// before the `clips` list, which is what lets a listed clip replace a model clip of the same name.
void Animation::EnsureClips() {
    if (built_) return;
    built_ = true;
    player_.SetRoot(transform());
    if (model) {
        for (size_t i = 0; i < model->clips.size(); ++i)
            player_.AddClip(AssetCache::ClipOf(model.ptr, static_cast<int>(i)), {}, wrapMode);
    }
    for (const auto& c : clips)
        if (c) player_.AddClip(c.ptr, {}, wrapMode);
    if (!clip.empty()) defaultName_ = clip;
    else if (!player_.states().empty()) defaultName_ = player_.states().front()->name();
}

ClipPlayer& Animation::player() {
    EnsureClips();
    return player_;
}

AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClipData> data, const std::string& name) {
    EnsureClips();
    AnimationState* s = player_.AddClip(std::move(data), name, wrapMode);
    // The first clip added from code becomes the default when the fields gave none, so Play()
    // without a name has something to start.
    if (s && defaultName_.empty()) defaultName_ = s->name();
    return s;
}

// Replaces the whole player, so state pointers obtained earlier must be fetched again. built_ has
// to be cleared before EnsureClips, which would otherwise return at once.
void Animation::ReloadClips() {
    player_ = ClipPlayer();
    built_ = false;
    defaultName_.clear();
    EnsureClips();
}

void Animation::RemoveClip(const std::string& name) { player().RemoveClip(name); }
size_t Animation::clipCount() { return player().clipCount(); }

bool Animation::Warn(const std::string& what, const std::string& name) {
    spdlog::warn("Animation on '{}': {} '{}': no such clip", gameObject() ? gameObject()->name() : "?", what, name);
    return false;
}

bool Animation::Play() { return Play(defaultClip()); }
bool Animation::Play(const std::string& name) { return player().Play(name) || Warn("Play", name); }
bool Animation::CrossFade(const std::string& name, float fade) {
    return player().CrossFade(name, fade) || Warn("CrossFade", name);
}
bool Animation::PlayQueued(const std::string& name) { return player().PlayQueued(name) || Warn("PlayQueued", name); }
void Animation::Stop() { player().Stop(); }
void Animation::Stop(const std::string& name) { player().Stop(name); }
bool Animation::IsPlaying(const std::string& name) { return player().IsPlaying(name); }
bool Animation::isPlaying() { return player().isPlaying(); }
AnimationState* Animation::GetState(const std::string& name) { return player().GetState(name); }
const std::string& Animation::defaultClip() {
    EnsureClips();
    return defaultName_;
}
void Animation::Sample() { player().Sample(); }

void Animation::Awake() { EnsureClips(); }

void Animation::OnEnable() {
    if (Engine* e = Engine::Current()) {
        auto s = AnimationSystem::For(*e);
        s->Add(*this, *this);
        // Held weakly, because the engine's hook owns the system. If the engine goes first,
        // OnDisable finds nothing to lock and does nothing.
        system_ = s;
    }
}

void Animation::Start() {
    // defaultClip() builds the clips, so player_ can be read directly after it.
    if (playAutomatically && !defaultClip().empty() && !player_.isPlaying()) Play();
}

void Animation::OnDisable() {
    if (auto s = system_.lock()) s->Remove(*this);
}

void Animation::OnDestroy() { OnDisable(); }

void Animation::AnimationTick(float dt) {
    // Culling holds back the pose writes alone; dt still reaches the player, so the clip is at the
    // right time when it comes back into view.
    bool write = !(culled_ && cullingType == AnimationCullingType::BasedOnRenderers);
    player_.Tick(dt, write);
}

}  // namespace platform
