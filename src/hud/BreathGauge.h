#pragma once
// The breath bar under the scope: shown full while the breath is held with the scope up, emptied by
// its fill bar over 8 s (which then puts it away), and put away full when the breath is let go.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace game {

class BreathGauge : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> bar;  // carries the fillimage
    platform::Ref<platform::Image> spent;     // the fillimage's image: the breath used up

    void Update() override;

    // What is left of the held breath, 1 full .. 0 spent; 0 while no breath is held.
    float left() const;

    static void Reflect(platform::TypeBuilder<BreathGauge>& t) {
        t.field("bar", &BreathGauge::bar).field("spent", &BreathGauge::spent);
    }

private:
    bool holding_ = false;
};

}  // namespace game
