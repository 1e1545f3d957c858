/*
 * Turns a rectangle of ground into input for a navmesh bake. An enabled surface is registered with
 * the current NavSystem, whose bakes call AddTo; that emits a flat quad, a regular height grid or
 * a triangle mesh, in world space. The object's position is read at that moment, so moving it
 * later does not alter a finished mesh.
 */
#include "platform/nav/NavMeshSurface.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavSystem.h"

namespace platform {

void NavMeshSurface::OnEnable() {
    auto sys = NavSystem::CurrentShared();
    sys->Add(*this);
    system_ = sys;
}

void NavMeshSurface::OnDisable() {
    // The weak pointer lets a surface outlive its world: once the system is gone there is nothing
    // to unregister from.
    if (auto sys = system_.lock()) sys->Remove(*this);
    system_.reset();
}

NavMeshSurface::~NavMeshSurface() {
    OnDisable();
}

void NavMeshSurface::AddTo(NavMeshBuilder& builder, bool asTerrain) const {
    const glm::vec3 origin = transform()->position();
    if (size.x <= 0.0f || size.z <= 0.0f) {
        spdlog::warn("{}: NavMeshSurface size {}x{} is empty; nothing baked", name(), size.x, size.z);
        return;
    }
    if (!hasHeights()) {
        if (heightmap)
            spdlog::warn("{}: heightmap {} is too small; baking a flat plane", name(), heightmap.path);
        NavTriangleMesh plane;
        plane.vertices = {origin, origin + glm::vec3(size.x, 0, 0), origin + glm::vec3(size.x, 0, size.z),
                          origin + glm::vec3(0, 0, size.z)};
        // Wound so that the face looks up (+Y) in this left-handed world.
        plane.indices = {0, 3, 2, 0, 2, 1};
        builder.AddMesh(std::move(plane));
        return;
    }
    const HeightmapData& h = *heightmap;
    const int w = h.width(), d = h.height();
    // w samples leave w - 1 gaps, so 5 samples over 10 m stand 2.5 m apart. hasHeights() has
    // ensured at least two each way, so neither divisor is zero.
    const float spacingX = size.x / static_cast<float>(w - 1);
    const float spacingZ = size.z / static_cast<float>(d - 1);
    auto heightAt = [&](int x, int z) { return origin.y + h.Sample(x, z) * size.y; };
    // A height grid has one spacing for both axes. The tolerance is relative: 1.0 and 1.00005
    // pass, 1.0 and 1.001 do not.
    if (asTerrain && std::abs(spacingX - spacingZ) <= 1e-4f * std::max(spacingX, spacingZ)) {
        NavHeightGrid grid;
        // Y stays 0 because heightAt already includes origin.y.
        grid.origin = glm::vec3(origin.x, 0.0f, origin.z);
        grid.spacing = spacingX;
        grid.countX = w;
        grid.countZ = d;
        grid.heights.reserve(static_cast<size_t>(w) * static_cast<size_t>(d));
        for (int z = 0; z < d; ++z)
            for (int x = 0; x < w; ++x) grid.heights.push_back(heightAt(x, z));
        builder.SetTerrain(std::move(grid));
        return;
    }
    // Not square, or a second height surface: as triangles.
    NavTriangleMesh mesh;
    mesh.vertices.reserve(static_cast<size_t>(w) * static_cast<size_t>(d));
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x)
            mesh.vertices.emplace_back(origin.x + x * spacingX, heightAt(x, z), origin.z + z * spacingZ);
    for (int z = 0; z + 1 < d; ++z)
        for (int x = 0; x + 1 < w; ++x) {
            // With w = 3, the cell at x = 1, z = 0 has a = 1, b = 2, c = 4, e = 5, wound like the
            // flat plane.
            const uint32_t a = static_cast<uint32_t>(z * w + x), b = a + 1, c = a + static_cast<uint32_t>(w),
                           e = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, c, e, a, e, b});
        }
    builder.AddMesh(std::move(mesh));
}

}  // namespace platform
