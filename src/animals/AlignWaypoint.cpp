#include "animals/AlignWaypoint.h"

#include "platform/core/Transform.h"
#include "platform/physics/Terrain.h"

namespace game {

void AlignWaypoint::Update() {
    const platform::Terrain* terrain = platform::Terrain::activeTerrain;
    if (!terrain) return;
    platform::Vector3 p = transform()->position();
    // The terrain's own vertical position is not added: the sample as the query returns it.
    p.y = terrain->SampleHeight(p) - terrain->transform()->position().y;
    transform()->SetPosition(p);
}

}  // namespace game
