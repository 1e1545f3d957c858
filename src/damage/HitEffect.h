#pragma once
// Describes an impact effect: what to create and when it goes.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace game {

struct HitEffect {
    platform::Ref<platform::GameObject> Effect;
    float DestroyAfter = 5.f;

    // The editor's check: never a negative delay.
    void Validate() { DestroyAfter = std::max(DestroyAfter, 0.f); }

    static void Reflect(platform::StructFields<HitEffect>& f) {
        f.field("Effect", &HitEffect::Effect).field("DestroyAfter", &HitEffect::DestroyAfter);
    }
};

}  // namespace game
