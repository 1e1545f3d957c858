#pragma once

#include <array>
#include <cstdint>

#include "platform/physics/PhysicsTypes.h"

namespace platform {

// Which layer pairs collide (and raise contact/trigger events). Symmetric; all pairs on by default.
class LayerMatrix {
public:
    LayerMatrix() { rows_.fill(kAllLayers); }

    void SetCollides(int a, int b, bool collide) {
        if (!InRange(a) || !InRange(b)) return;
        if (collide) {
            rows_[a] |= 1u << b;
            rows_[b] |= 1u << a;
        } else {
            rows_[a] &= ~(1u << b);
            rows_[b] &= ~(1u << a);
        }
    }
    bool Collides(int a, int b) const { return InRange(a) && InRange(b) && ((rows_[a] >> b) & 1u) != 0; }
    // Layers that layer `a` collides with, as a bit mask.
    uint32_t Row(int a) const { return InRange(a) ? rows_[a] : 0u; }

    static bool InRange(int layer) { return layer >= 0 && layer < kLayerCount; }

private:
    std::array<uint32_t, kLayerCount> rows_{};
};

}  // namespace platform
