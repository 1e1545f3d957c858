/*
 * Holds one kill counter for the whole process behind free functions.
 */
#include "hud/KillCount.h"

namespace game::kill_count {

namespace {
int killed = 0;
}

int Get() { return killed; }
void Clear() { killed = 0; }
void Add() { ++killed; }

}  // namespace game::kill_count
