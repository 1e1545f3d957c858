#pragma once

namespace platform {
// Registers NavMeshAgent, NavMeshSurface and NavObstacle for scene files (idempotent; core types first).
void RegisterNavTypes();
}  // namespace platform
