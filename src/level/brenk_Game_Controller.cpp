/*
 * Picks one of two complete sets of scenery, weather, sound and fog from the static flag Forest
 * and applies it when the scene wakes. Awake first lets FillEmptyGroups complete the renderer
 * lists and then Dress walks those lists, so that order has to stay. Both steps, and Group, go
 * through the table from Pairings, which ties a mesh group to its forest and snow materials by
 * position. The scope lens is handled apart, because its material is replaced by a changed copy
 * instead of being picked from a pair.
 */
#include "level/brenk_Game_Controller.h"

#include <memory>

#include <spdlog/spdlog.h>

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/device/KeyValueStore.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "state/Levels.h"

namespace game {

namespace {

using platform::Color;

Color Rgb8(int r, int g, int b) { return Color{r / 255.f, g / 255.f, b / 255.f, 1.f}; }

void Activate(const platform::Ref<platform::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

constexpr int kSnowEntry = 0;
constexpr int kForestEntry = 1;

}  // namespace

// Pointers to members let one static table serve whichever controller is asked, applied as
// this->*(p.group). Row order is a contract: row g belongs to MeshGroupRoots[g], so row 3 joins
// TreeMesh, ForestTrees and SnowTrees to the fourth root, and moving a row means moving its root
// too.
const std::array<brenk_Game_Controller::Pairing, brenk_Game_Controller::kGroups>& brenk_Game_Controller::Pairings() {
    using C = brenk_Game_Controller;
    static const std::array<Pairing, kGroups> table{{
        {&C::CliffMesh, &C::ForestCliff, &C::SnowCliff},
        {&C::DirtEdgeMesh, &C::ForestDirtEdge, &C::SnowDirtEdge},
        {&C::GroundBrushMesh, &C::ForestGroudBrush, &C::SnowGroudBrush},
        {&C::TreeMesh, &C::ForestTrees, &C::SnowTrees},
        {&C::WallMesh, &C::ForestWallRoof, &C::SnowWallRoof},
        {&C::PipeMesh, &C::ForestPiper, &C::SnowPiper},
        {&C::TerrainMesh, &C::ForestTerrain, &C::SnowTerrain},
        {&C::TexFasedMesh, &C::ForestTexFased, &C::SnowTexFased},
    }};
    return table;
}

// A g outside 0..7 makes at() throw std::out_of_range; a negative g becomes a huge size_t and is
// caught the same way.
const brenk_Game_Controller::Renderers& brenk_Game_Controller::Group(int g) const {
    return this->*(Pairings().at(static_cast<size_t>(g)).group);
}

void brenk_Game_Controller::Awake() {
    instance = this;
    // The level list paused the audio for the loading; a player who switched sound off keeps it off.
    platform::AudioListener::pause = platform::KeyValueStore::Current().GetInt(PrefKeys::SoundOff) == 1;
    FillEmptyGroups();
    Dress(Forest);
}

void brenk_Game_Controller::Start() {
    if (Levels::HasThermal(GlobalScripts::CurrLevelIndex)) Activate(InfraredBtn, true);
}

void brenk_Game_Controller::FillEmptyGroups() {
    for (size_t g = 0; g < Pairings().size() && g < MeshGroupRoots.size(); ++g) {
        Renderers& group = this->*(Pairings()[g].group);
        platform::GameObject* root = MeshGroupRoots[g].get();
        // Renderers that are already listed win: a group with entries is left alone, which also
        // keeps a second call from adding the same renderers twice.
        if (!group.empty() || !root) continue;
        for (auto* r : root->GetComponentsInChildren<platform::MeshRenderer>(true)) group.emplace_back(r);
    }
}

void brenk_Game_Controller::Dress(bool forest) {
    using platform::RenderSettings;
    // Each branch switches on its own weather and sound without switching off the other's; water
    // is the one object that both branches set.
    if (forest) {
        Activate(water, true);
        Activate(Raining, true);
        Activate(ForestSound, true);
        Activate(ForestTree, true);
    } else {
        Activate(water, false);
        Activate(Snowfalling, true);
        Activate(SnowSound, true);
    }
    RenderSettings::fog = true;
    RenderSettings::fogDensity = forest ? kForestFogDensity : kSnowFogDensity;
    RenderSettings::fogColor = forest ? Rgb8(63, 36, 3) : Rgb8(152, 152, 152);

    // Indexes both skyboxes and ScopeCupemap. The two lists are checked separately, so a list
    // holding only the snow entry still works for snow, while forest logs an error and leaves that
    // one setting as it was.
    const size_t entry = forest ? kForestEntry : kSnowEntry;
    if (entry < skyboxes.size()) RenderSettings::skybox = skyboxes[entry];
    else spdlog::error("brenk_Game_Controller: skyboxes needs two entries (snow, forest); it has {}", skyboxes.size());
    if (entry < ScopeCupemap.size()) SetScopeCubemap(ScopeCupemap[entry]);
    else spdlog::error("brenk_Game_Controller: ScopeCupemap needs two entries (snow, forest); it has {}",
                       ScopeCupemap.size());

    for (size_t g = 0; g < Pairings().size(); ++g) {
        const Pairing& p = Pairings()[g];
        const Material& look = this->*(forest ? p.forest : p.snow);
        for (const auto& r : this->*(p.group))
            if (r) r->SetMaterial(look);
        // Instanced vegetation under the group's root wears the same look.
        if (g < MeshGroupRoots.size() && MeshGroupRoots[g] && look)
            for (auto* r : MeshGroupRoots[g]->GetComponentsInChildren<platform::InstancedMeshRenderer>(true))
                r->materials.assign(1, look);
    }
}

// A material asset is shared and read-only, so the lens gets a copy with the new
// map, and every renderer that wore the old lens wears the copy: the same effect
// as setting the property on the shared material.
void brenk_Game_Controller::SetScopeCubemap(const platform::Asset<platform::CubemapData>& cube) {
    if (!ScopeMaterial) return;
    auto changed = std::make_shared<platform::MaterialData>(*ScopeMaterial);
    changed->cubemaps["_Cube"] = {cube.path, cube.ptr};
    // Renderers are matched by address, so only those sharing this very material object change;
    // one with an equal but separate material keeps it.
    const platform::MaterialData* old = ScopeMaterial.get();
    platform::Asset<platform::MaterialData> next{changed, ScopeMaterial.path};
    if (auto* engine = platform::Engine::Current())
        for (const auto& go : engine->objects())
            for (auto* r : go->GetComponents<platform::MeshRenderer>())
                for (auto& m : r->materials)
                    if (m.get() == old) m = next;
    // The copy becomes the current lens, so a later call starts from it and finds the renderers
    // that now wear it.
    ScopeMaterial = next;
}

// The strings are the names the type registry knows the fields by, odd spellings included, so
// renaming a member does not rename its field. The static members Forest and instance are not
// registered.
void brenk_Game_Controller::Reflect(platform::TypeBuilder<brenk_Game_Controller>& t) {
    using C = brenk_Game_Controller;
    t.field("Snowfalling", &C::Snowfalling)
        .field("Raining", &C::Raining)
        .field("water", &C::water)
        .field("SnowCliff", &C::SnowCliff)
        .field("SnowDirtEdge", &C::SnowDirtEdge)
        .field("SnowGroudBrush", &C::SnowGroudBrush)
        .field("SnowTrees", &C::SnowTrees)
        .field("SnowWallRoof", &C::SnowWallRoof)
        .field("SnowPiper", &C::SnowPiper)
        .field("SnowTerrain", &C::SnowTerrain)
        .field("SnowTexFased", &C::SnowTexFased)
        .field("ForestCliff", &C::ForestCliff)
        .field("ForestDirtEdge", &C::ForestDirtEdge)
        .field("ForestGroudBrush", &C::ForestGroudBrush)
        .field("ForestTrees", &C::ForestTrees)
        .field("ForestWallRoof", &C::ForestWallRoof)
        .field("ForestPiper", &C::ForestPiper)
        .field("ForestTerrain", &C::ForestTerrain)
        .field("ForestTexFased", &C::ForestTexFased)
        .field("CliffMesh", &C::CliffMesh)
        .field("DirtEdgeMesh", &C::DirtEdgeMesh)
        .field("GroundBrushMesh", &C::GroundBrushMesh)
        .field("TreeMesh", &C::TreeMesh)
        .field("WallMesh", &C::WallMesh)
        .field("PipeMesh", &C::PipeMesh)
        .field("TerrainMesh", &C::TerrainMesh)
        .field("TexFasedMesh", &C::TexFasedMesh)
        .field("MeshGroupRoots", &C::MeshGroupRoots)
        .field("AnimalsParent", &C::AnimalsParent)
        .field("skyboxes", &C::skyboxes)
        .field("SnowSound", &C::SnowSound)
        .field("ForestSound", &C::ForestSound)
        .field("ScopeMaterial", &C::ScopeMaterial)
        .field("ScopeCupemap", &C::ScopeCupemap)
        .field("ForestTree", &C::ForestTree)
        .field("InfraredBtn", &C::InfraredBtn);
}

}  // namespace game
