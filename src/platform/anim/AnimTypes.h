#pragma once
// Registration of the animation folder's component types and asset loaders.
namespace platform {

class AssetCache;

// Registers Animation and Animator (after the core types). Safe to call more than once.
void RegisterAnimTypes();

// Lets scene fields load models, clips ("x.gltf#Walk") and controller JSON through `cache`, which
// must outlive every later scene load. The model loader is the cache's own LoadModel, so another
// subsystem registering one too changes nothing.
void RegisterAnimAssetLoaders(AssetCache& cache);

}  // namespace platform
