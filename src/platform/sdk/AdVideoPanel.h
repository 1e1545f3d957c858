#pragma once
// The full-screen panel of a shown local advert: a short generated clip with a countdown and a
// skip button, on its own canvas above everything. It survives scene loads and counts real time,
// so a paused or slowed world does not stretch the advert.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

class AdVideoPanel final : public Behaviour {
public:
    static constexpr int kSortOrder = 1000;
    static constexpr float kFramesPerSecond = 12.f;

    // Builds the panel in the running world and starts the clip; `done` gets the result once.
    static AdVideoPanel* Open(float seconds, std::function<void(ShowResult)> done);
    // The clip's frames, made once per run (small RGBA pictures).
    static const std::vector<std::shared_ptr<const TextureData>>& ClipFrames();

    void Update() override;
    void OnDestroy() override;

    // The skip button's handler.
    void Skip() { Finish(ShowResult::Skipped); }
    float secondsLeft() const;
    Button* skipButton() const { return skip_.get(); }

    static void Reflect(TypeBuilder<AdVideoPanel>& t) { t.method("Skip", &AdVideoPanel::Skip); }

private:
    void Finish(ShowResult result);

    float seconds_ = 5.f;
    double elapsed_ = 0;
    bool finished_ = false;
    std::function<void(ShowResult)> done_;
    Ref<Image> video_;
    Ref<Text> countdown_;
    Ref<Button> skip_;
};

}  // namespace platform
