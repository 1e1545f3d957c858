#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

// A height grid over a rectangle of the XZ plane, local to the terrain's (0, 0) corner.
// Sample (col, row) lies at x = col * sizeX / (countX - 1), z = row * sizeZ / (countZ - 1);
// row 0 is at z = 0. Heights are metres above the terrain's base.
//
// Each grid cell is split into two triangles along the diagonal from (col + 1, row) to
// (col, row + 1), the same split the physics heightfield collides against, so SampleHeight
// gives exactly the height a ray or a character lands on.
class TerrainData {
public:
    TerrainData() = default;
    // heights.size() must be countX * countZ, both counts at least 2, sizes positive.
    TerrainData(int countX, int countZ, float sizeX, float sizeZ, std::vector<float> heights);

    // From 16-bit samples: height = sample / 65535 * heightScale.
    static TerrainData FromSamples16(int countX, int countZ, float sizeX, float sizeZ, float heightScale,
                                     const std::vector<uint16_t>& samples);

    bool valid() const { return !heights_.empty(); }
    int countX() const { return countX_; }
    int countZ() const { return countZ_; }
    float sizeX() const { return sizeX_; }
    float sizeZ() const { return sizeZ_; }
    float minHeight() const { return minHeight_; }
    float maxHeight() const { return maxHeight_; }
    const std::vector<float>& heights() const { return heights_; }
    float At(int col, int row) const { return heights_[static_cast<size_t>(row) * countX_ + col]; }

    // Height at local (x, z); points outside the rectangle take the nearest edge.
    float SampleHeight(float x, float z) const;
    // Upward unit normal of the triangle under local (x, z).
    glm::vec3 SampleNormal(float x, float z) const;

private:
    void Locate(float x, float z, int& col, int& row, float& u, float& v) const;

    int countX_ = 0;
    int countZ_ = 0;
    float sizeX_ = 0.0f;
    float sizeZ_ = 0.0f;
    float minHeight_ = 0.0f;
    float maxHeight_ = 0.0f;
    std::vector<float> heights_;
};

}  // namespace platform
