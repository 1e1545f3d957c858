#pragma once
// Registration of the animation folder's component types and asset loaders.
namespace platform {

class AssetCache;

// Registers Animation and Animator (after the core types). Safe to call more than once.
// Also lets scene fields name animator controller JSON (through the default asset cache).
void RegisterAnimTypes();

// Binds the scene-file asset loaders (models, clips "x.gltf#Walk") and the controller loader to
// `cache`, which must outlive every later scene load (tests use their own cache this way).
void RegisterAnimAssetLoaders(AssetCache& cache);

}  // namespace platform
