#pragma once

// Detour side of NavMesh, shared by the nav sources only; not a public header.

#include <mutex>
#include <optional>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/glm.hpp>

#include "platform/nav/NavMesh.h"

namespace platform {

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    mutable std::mutex queryMutex;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    int polygons = 0;
    float agentRadius = 0.0f;
    float agentHeight = 0.0f;
    float cellSize = 0.0f;
    // Connected component of every polygon, [tile index][poly index]; 0 = none.
    std::vector<std::vector<uint32_t>> islands;

    uint32_t Island(dtPolyRef ref) const;
    void LabelIslands();
    // Closest point to `target` on polygons connected to `from`; caller holds queryMutex.
    struct Point {
        dtPolyRef ref = 0;
        glm::vec3 pos{0.0f};
        bool exact = true;   // false when the target's own polygon is not connected to `from`
    };
    std::optional<Point> NearestReachable(dtPolyRef from, const glm::vec3& target,
                                              const glm::vec3& extents) const;

    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

// Polygon flag for ordinary ground.
inline constexpr unsigned short kNavFlagWalk = 0x01;

}  // namespace platform
