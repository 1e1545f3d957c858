/*
 * Stores a regular height grid and answers height and normal queries on its triangles. The
 * constructor checks the dimensions and throws on a bad grid, so the sampling code can rely on at
 * least one full cell. Both queries use Locate to find the cell and the position within it, then
 * pick a triangle with the same diagonal test, so height and normal agree.
 */
#include "platform/physics/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <glm/geometric.hpp>

namespace platform {

TerrainData::TerrainData(int countX, int countZ, float sizeX, float sizeZ, std::vector<float> heights)
    : countX_(countX), countZ_(countZ), sizeX_(sizeX), sizeZ_(sizeZ), heights_(std::move(heights)) {
    // The member is checked because the parameter has been moved from. Writing !(size > 0) also
    // rejects NaN.
    if (countX < 2 || countZ < 2 || !(sizeX > 0.0f) || !(sizeZ > 0.0f) ||
        heights_.size() != static_cast<size_t>(countX) * static_cast<size_t>(countZ)) {
        throw std::invalid_argument("TerrainData: grid must be at least 2x2 samples with positive size, and "
                                    "hold countX*countZ heights");
    }
    auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    minHeight_ = *lo;
    maxHeight_ = *hi;
}

TerrainData TerrainData::FromSamples16(int countX, int countZ, float sizeX, float sizeZ, float heightScale,
                                       const std::vector<uint16_t>& samples) {
    std::vector<float> heights(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) heights[i] = static_cast<float>(samples[i]) / 65535.0f * heightScale;
    return TerrainData(countX, countZ, sizeX, sizeZ, std::move(heights));
}

void TerrainData::Locate(float x, float z, int& col, int& row, float& u, float& v) const {
    const float fx = std::clamp(x / sizeX_ * static_cast<float>(countX_ - 1), 0.0f, static_cast<float>(countX_ - 1));
    const float fz = std::clamp(z / sizeZ_ * static_cast<float>(countZ_ - 1), 0.0f, static_cast<float>(countZ_ - 1));
    // Stopping at countX_ - 2 keeps col + 1 inside the grid. With 5 samples over 8 m, x = 5 gives
    // fx = 2.5, so col 2 and u 0.5; the far edge x = 8 gives fx = 4, so col 3 and u 1.
    col = std::min(static_cast<int>(fx), countX_ - 2);
    row = std::min(static_cast<int>(fz), countZ_ - 2);
    u = fx - static_cast<float>(col);
    v = fz - static_cast<float>(row);
}

float TerrainData::SampleHeight(float x, float z) const {
    if (heights_.empty()) return 0.0f;
    int c, r;
    float u, v;
    Locate(x, z, c, r, u, v);
    const float h00 = At(c, r), h10 = At(c + 1, r), h01 = At(c, r + 1), h11 = At(c + 1, r + 1);
    if (u + v <= 1.0f) return h00 + u * (h10 - h00) + v * (h01 - h00);
    // The far triangle is measured back from h11. With h10 = 2, h01 = 4, h11 = 10, u = 0.75 and v
    // = 0.5 the height is 10 - 1.5 - 4 = 4.5. On the diagonal both formulas agree.
    return h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
}

glm::vec3 TerrainData::SampleNormal(float x, float z) const {
    if (heights_.empty()) return {0.0f, 1.0f, 0.0f};
    int c, r;
    float u, v;
    Locate(x, z, c, r, u, v);
    const float dx = sizeX_ / static_cast<float>(countX_ - 1);
    const float dz = sizeZ_ / static_cast<float>(countZ_ - 1);
    const float h00 = At(c, r), h10 = At(c + 1, r), h01 = At(c, r + 1), h11 = At(c + 1, r + 1);
    float sx, sz;  // slopes dh/dx, dh/dz of the triangle
    if (u + v <= 1.0f) {
        sx = (h10 - h00) / dx;
        sz = (h01 - h00) / dz;
    } else {
        // This triangle lacks h00, so its slopes come from the two edges that meet at h11.
        sx = (h11 - h01) / dx;
        sz = (h11 - h10) / dz;
    }
    return glm::normalize(glm::vec3(-sx, 1.0f, -sz));
}

}  // namespace platform
