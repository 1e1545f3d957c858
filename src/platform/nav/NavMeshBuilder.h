#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class NavMesh;

// Agent shape and voxel resolution for one bake. Every agent that walks the
// baked mesh should be no wider than agentRadius and no taller than agentHeight.
struct NavBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;    // step height, metres
    float agentMaxSlope = 45.0f;   // degrees
    // 0.6 m cells in 38 m tiles bake a 1.2 km level in a few hundred ms on four cores (bench_nav).
    float cellSize = 0.6f;         // xz voxel size, metres
    float cellHeight = 0.1f;       // y voxel size, metres
    int tileSize = 64;             // tile edge in cells
    int threads = 0;               // 0 = every hardware thread
    float detailSampleDist = 6.0f;       // height samples every this many cells (at least 1)
    float detailSampleMaxError = 0.2f;   // metres the surface may stray from the voxels
    float minRegionSize = 4.0f;    // metres; smaller islands are dropped
};

// Terrain as a regular height grid: heights[z * countX + x] is the height of the
// sample at origin + (x * spacing, 0, z * spacing).
struct NavHeightGrid {
    glm::vec3 origin{0.0f};
    float spacing = 1.0f;
    int countX = 0;
    int countZ = 0;
    std::vector<float> heights;
};

// An indexed triangle mesh in world space. Walkable surfaces become navmesh where
// their slope allows; non-walkable ones only block.
struct NavTriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;   // three per triangle
    bool walkable = true;
};

// A static obstacle box in world space. By default its top is not walkable either.
struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool walkable = false;
};

struct NavBakeResult {
    std::shared_ptr<NavMesh> mesh;   // empty when the bake failed
    std::string error;               // why it failed
    int tilesX = 0;
    int tilesZ = 0;
    int tilesBuilt = 0;              // tiles holding any polygons
    int polygons = 0;
    double milliseconds = 0.0;

    explicit operator bool() const { return mesh != nullptr; }
};

// Gathers scene geometry and bakes a tiled navmesh, tiles built in parallel.
class NavMeshBuilder {
public:
    NavMeshBuilder() = default;
    explicit NavMeshBuilder(const NavBuildSettings& settings) : settings_(settings) {}

    NavBuildSettings& settings() { return settings_; }
    const NavBuildSettings& settings() const { return settings_; }

    void SetTerrain(NavHeightGrid grid);
    void AddMesh(NavTriangleMesh mesh);
    void AddBox(const NavBox& box);
    void Clear();

    // Never throws for bad input; the result carries the reason, which is also logged.
    NavBakeResult Bake() const;

private:
    NavBuildSettings settings_;
    bool hasTerrain_ = false;
    NavHeightGrid terrain_;
    std::vector<NavTriangleMesh> meshes_;
};

}  // namespace platform
