#pragma once

#include <cmath>
#include <functional>

#include "platform/nav/NavMeshBuilder.h"

namespace navtest {

// A square height grid from `minCorner` spanning `size` metres, 1 m between samples.
inline platform::NavHeightGrid Grid(float size, const std::function<float(float, float)>& height,
                                    glm::vec2 minCorner = {-20.0f, -20.0f}) {
    platform::NavHeightGrid g;
    g.origin = glm::vec3(minCorner.x, 0.0f, minCorner.y);
    g.spacing = 1.0f;
    g.countX = g.countZ = static_cast<int>(size) + 1;
    for (int z = 0; z < g.countZ; ++z)
        for (int x = 0; x < g.countX; ++x)
            g.heights.push_back(height(minCorner.x + static_cast<float>(x), minCorner.y + static_cast<float>(z)));
    return g;
}

inline float Flat(float, float) { return 0.0f; }

// Small tiles so that every path in these tests crosses tile borders.
inline platform::NavBuildSettings SmallTiles() {
    platform::NavBuildSettings s;
    s.cellSize = 0.3f;
    s.tileSize = 48;
    s.detailSampleMaxError = 0.1f;
    s.threads = 4;
    return s;
}

}  // namespace navtest
