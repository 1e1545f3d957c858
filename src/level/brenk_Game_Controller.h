#pragma once
// Dresses the one landscape of the gameplay scene as forest or snow when the
// scene opens: weather, water, ambient sound, fog, sky, the scope lens's
// reflection map and the material of every landscape mesh group. It also lifts
// the audio pause the level list set before loading, and shows the thermal
// button in the levels that offer the thermal view.
#include <array>
#include <vector>

#include "platform/assets/CubemapData.h"
#include "platform/assets/MaterialData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/render/MeshRenderer.h"

namespace game {

class brenk_Game_Controller : public platform::Behaviour {
public:
    using GameObjectRef = platform::Ref<platform::GameObject>;
    using Material = platform::Asset<platform::MaterialData>;
    using Renderers = std::vector<platform::Ref<platform::MeshRenderer>>;

    // Environment of the level: true forest, false snow (written by the environment choice).
    static inline bool Forest = false;
    static inline platform::Ref<brenk_Game_Controller> instance;

    static constexpr int kGroups = 8;
    static constexpr float kForestFogDensity = 0.005f;
    static constexpr float kSnowFogDensity = 0.013f;

    GameObjectRef Snowfalling, Raining, water;
    Material SnowCliff, SnowDirtEdge, SnowGroudBrush, SnowTrees, SnowWallRoof, SnowPiper, SnowTerrain, SnowTexFased;
    Material ForestCliff, ForestDirtEdge, ForestGroudBrush, ForestTrees, ForestWallRoof, ForestPiper, ForestTerrain,
        ForestTexFased;
    Renderers CliffMesh, DirtEdgeMesh, GroundBrushMesh, TreeMesh, WallMesh, PipeMesh, TerrainMesh, TexFasedMesh;
    // Roots of the eight groups, in pairing order. A group whose renderer array is
    // empty takes every renderer under its root, so the generated landscape can
    // change its pieces without the scene listing each one.
    std::vector<GameObjectRef> MeshGroupRoots;
    GameObjectRef AnimalsParent;                 // not used
    std::vector<Material> skyboxes;              // 0 snow, 1 forest
    GameObjectRef SnowSound, ForestSound;
    Material ScopeMaterial;                      // the rifle scope's lens
    std::vector<platform::Asset<platform::CubemapData>> ScopeCupemap;  // 0 snow, 1 forest
    GameObjectRef ForestTree;
    GameObjectRef InfraredBtn;

    void Awake() override;
    void Start() override;

    // The renderers of group g (0..7, pairing order) as dressed.
    const Renderers& Group(int g) const;

    static void Reflect(platform::TypeBuilder<brenk_Game_Controller>& t);

private:
    struct Pairing {
        Renderers brenk_Game_Controller::*group;
        Material brenk_Game_Controller::*forest;
        Material brenk_Game_Controller::*snow;
    };
    static const std::array<Pairing, kGroups>& Pairings();

    void Dress(bool forest);
    void SetScopeCubemap(const platform::Asset<platform::CubemapData>& cube);
    void FillEmptyGroups();
};

}  // namespace game
