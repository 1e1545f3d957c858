#pragma once
// A start-up diagnostic: logs the smallest, largest, second smallest and second largest of its
// six numbers. Registered for scenes that want it; no shipped scene holds one.
#include <array>

#include "platform/core/Component.h"

namespace game {

class testingarray : public platform::Behaviour {
public:
    std::array<int, 6> arr{23, 43, 26, 65, 98, 76};

    void Start() override;

    int minValue() const { return min; }
    int maxValue() const { return max; }
    int secondMin() const { return secondmin; }
    int secondMax() const { return secondmax; }

private:
    int n = 6, i = 0, j = 0, k = 0, min = 0, max = 0, secondmax = 0, secondmin = 0;
};

}  // namespace game
