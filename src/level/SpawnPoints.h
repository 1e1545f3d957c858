#pragma once
// Spawn points of a level: collected from a parent's children, and picked at
// random without reuse.
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game::spawn {

// The children of `root` in child order (none without a root).
std::vector<platform::Ref<platform::GameObject>> ChildrenOf(const platform::GameObject* root);

// Draws r in [0, range) and takes the first free point from r on to the end of
// the list, drawing again when none is free there. Returns nothing, without
// drawing, when every point is taken, so a level that asks for too many animals
// never hangs. The chosen point is marked taken.
std::optional<int> Take(std::vector<int>& isallocated, int range);

// Moves `go` onto `point` (position and rotation) and activates it.
void PlaceAndActivate(platform::GameObject* go, const platform::GameObject* point);

}  // namespace game::spawn
