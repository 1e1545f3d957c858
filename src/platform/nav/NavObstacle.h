#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace platform {

class NavMeshBuilder;
class NavSystem;

// A box that agents walk around. `center` and `size` are in the object's space (scaled and
// turned with it). Only static obstacles are baked; where the box is at the bake is where it
// stays in the mesh. Moving obstacles are not cut into the mesh.
class NavObstacle : public Behaviour {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool isStatic = true;

    void OnEnable() override;
    void OnDisable() override;
    ~NavObstacle() override;

    void AddTo(NavMeshBuilder& builder) const;

    static void Reflect(TypeBuilder<NavObstacle>& t) {
        t.field("center", &NavObstacle::center)
            .field("size", &NavObstacle::size)
            .field("isStatic", &NavObstacle::isStatic);
    }

private:
    std::weak_ptr<NavSystem> system_;  // the world it is registered with
};

}  // namespace platform
