#include "level/ScreenTint.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace game {

void ScreenTint::Awake() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    // The overlay outlives this component harmlessly: it reads an empty handle then.
    platform::Ref<ScreenTint> self(this);
    platform::RenderSystem::Of(*engine).overlays.push_back([self](platform::Renderer* gpu) {
        ScreenTint* t = self.get();
        if (!gpu || !t || !t->isActiveAndEnabled()) return;
        gpu->applyColorTint(platform::RenderTarget::screen(), t->multiply, t->add);
    });
}

}  // namespace game
