#include "hud/testingarray.h"

#include <spdlog/spdlog.h>

namespace game {

void testingarray::Start() {
    n = 6;
    min = max = arr[0];
    for (i = 1; i < n; ++i)
        if (arr[size_t(i)] > max) {
            max = arr[size_t(i)];
            j = i;
        }
    for (i = 1; i < n; ++i)
        if (arr[size_t(i)] < min) {
            min = arr[size_t(i)];
            k = i;
        }
    // The second ones skip the index of the first; the first entry seeds both.
    secondmax = arr[0];
    for (i = 1; i < n; ++i)
        if (i != j && arr[size_t(i)] > secondmax) secondmax = arr[size_t(i)];
    secondmin = arr[0];
    for (i = 1; i < n; ++i)
        if (i != k && arr[size_t(i)] < secondmin) secondmin = arr[size_t(i)];
    spdlog::info("min{}", min);
    spdlog::info("max{}", max);
    spdlog::info("secondmin{}", secondmin);
    spdlog::info("secondmax{}", secondmax);
}

}  // namespace game
