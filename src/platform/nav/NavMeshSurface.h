#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/assets/HeightmapData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace platform {

class NavMeshBuilder;
class NavSystem;

// Ground to bake walkable navmesh from. It starts at the object's position and spans size.x
// along +X and size.z along +Z (the terrain's layout). With a heightmap, the samples spread over
// that area, heightmap row 0 at the near (-Z) edge, and a sample of 1 stands size.y above the
// object; without one, it is a flat plane at the object's height. Rotation and scale are not used.
class NavMeshSurface : public Behaviour {
public:
    Asset<HeightmapData> heightmap;
    glm::vec3 size{10.0f, 0.0f, 10.0f};

    void OnEnable() override;
    void OnDisable() override;
    ~NavMeshSurface() override;

    // Adds this surface to a bake; `asTerrain` uses the builder's one height grid.
    void AddTo(NavMeshBuilder& builder, bool asTerrain) const;
    bool hasHeights() const {
        return static_cast<bool>(heightmap) && heightmap->width() >= 2 && heightmap->height() >= 2;
    }

    static void Reflect(TypeBuilder<NavMeshSurface>& t) {
        t.field("heightmap", &NavMeshSurface::heightmap).field("size", &NavMeshSurface::size);
    }

private:
    std::weak_ptr<NavSystem> system_;  // the world it is registered with
};

}  // namespace platform
