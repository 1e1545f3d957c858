#pragma once
// The level's kill counter as the HUD reads and clears it.
namespace game::kill_count {

int Get();
void Clear();
// Counts one kill (until the animals' own health counts them).
void Add();

}  // namespace game::kill_count
