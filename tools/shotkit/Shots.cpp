/*
 * Steps a running game and captures its screen. Time is counted in frames: each advances the game
 * by kDt however long it really took, so 60 frames are one game second. Click only sends the
 * pointer events, so callers run frames before Write to picture the result. The engine, context
 * and renderer are held by reference and must outlive the object.
 */
#include "shotkit/Shots.h"

#include <spdlog/spdlog.h>

#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/GpuContext.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace fs = std::filesystem;
using namespace platform;

namespace shotkit {

Shots::Shots(std::string tool, Engine& engine, GpuContext& context, Renderer& renderer, fs::path out)
    : tool_(std::move(tool)), engine_(engine), context_(context), renderer_(renderer), out_(std::move(out)) {}

void Shots::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        engine_.Frame(kDt);
        context_.present();
    }
}

bool Shots::FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frames(1);
        // Game time does not follow the wall clock, so without a pause maxFrames could run out
        // before worker threads finish.
        if (threadWait_.count() > 0) std::this_thread::sleep_for(threadWait_);
    }
    // The last frame may have met the condition, so a maxFrames of 120 allows 121 checks.
    return done();
}

bool Shots::Write(const fs::path& file) {
    // With out_ as shots, loader.png goes to shots/loader.png, while a/loader.png is used as
    // given.
    const fs::path to = file.has_parent_path() || out_.empty() ? file : out_ / file;
    std::string error;
    if (!writePng(to.string(), renderer_.readPixels(RenderTarget::screen()), error)) {
        spdlog::error("{}: {}", tool_, error);
        ok_ = false;
        return false;
    }
    spdlog::info("{}: wrote {}", tool_, to.string());
    written_.push_back(file.string());
    return true;
}

bool Shots::Click(GameObject* go) {
    auto* rect = go ? go->GetComponent<UiRect>() : nullptr;
    if (!rect) return false;
    UiSystem::Get(engine_).Layout();
    const Rect b = rect->screenRect();
    const Vector2 at{b.x + b.width * 0.5f, b.y + b.height * 0.5f};
    UiEventSystem::PointerDown(UiEventSystem::kMouse, at);
    UiEventSystem::PointerUp(UiEventSystem::kMouse, at);
    return true;
}

GameObject* Shots::ObjectAt(const std::string& path) {
    const auto slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    // Without a slash, substr took the whole path, so the root itself is the answer.
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

}  // namespace shotkit
