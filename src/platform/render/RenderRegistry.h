#pragma once

namespace platform {

// Registers the render components (Camera, MeshRenderer, Light,
// SceneRenderSettings, ColorTintEffect, LineRenderer, TrailRenderer,
// ParticleSystem, InstancedMeshRenderer, TerrainRenderer) and, when nothing
// else has, the scene-field loaders of meshes and materials (built-in shapes,
// then the content roots).
// Safe to call more than once.
void RegisterRenderTypes();

}  // namespace platform
