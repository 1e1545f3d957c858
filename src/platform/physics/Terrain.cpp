/*
 * Holds the landscape's height grid and passes it on to terrain colliders, navigation and height
 * queries. The grid comes from content files through Load or from code through SetHeights, and
 * both end in SetData, which swaps the shared pointer, rebuilds the colliders and renews the
 * navigation source. The grid is immutable once shared, so new heights mean a new TerrainData.
 * Navigation sees the terrain only while it is enabled, and activeTerrain points to the one
 * enabled last.
 */
#include "platform/physics/Terrain.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "platform/assets/AssetCache.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ContentRoots.h"

namespace platform {

Terrain::~Terrain() {
    // Another terrain may have become active since, and its pointer must survive.
    if (activeTerrain == this) activeTerrain = nullptr;
}

void Terrain::Awake() {
    // Data set in code before Awake wins over the content paths.
    if (!data_ && !heightmapPath.empty()) Load(heightmapPath, settingsPath);
}

void Terrain::OnEnable() {
    activeTerrain = this;
    OfferToNavigation();
}

void Terrain::OnDisable() {
    if (activeTerrain == this) activeTerrain = nullptr;
    WithdrawFromNavigation();
}

void Terrain::OfferToNavigation() {
    // Withdrawing first keeps this terrain to one source, however often it is offered.
    WithdrawFromNavigation();
    if (!data_) return;
    auto data = data_;
    glm::vec3 corner = transform()->position();
    // The source captures the grid and the corner by value and never touches this component. A
    // later SetData does not alter what it holds, and the corner stays as it was when offered.
    navSource_ = NavSystem::Current().AddSource([data, corner](NavMeshBuilder& builder) {
        const float spacingX = data->sizeX() / static_cast<float>(data->countX() - 1);
        const float spacingZ = data->sizeZ() / static_cast<float>(data->countZ() - 1);
        // The navigation grid has a single spacing, so cells should be square to within 0.1
        // percent. For example, 1000 m over 501 samples is 2 m, which tolerates a difference of 2
        // mm.
        if (std::abs(spacingX - spacingZ) > 1e-3f * spacingX)
            spdlog::warn("terrain cells are not square ({} x {} m); the navmesh uses {} m", spacingX, spacingZ, spacingX);
        NavHeightGrid grid;
        grid.origin = corner;
        grid.spacing = spacingX;
        grid.countX = data->countX();
        grid.countZ = data->countZ();
        grid.heights = data->heights();
        builder.SetTerrain(std::move(grid));
    });
}

void Terrain::WithdrawFromNavigation() {
    // Zero means nothing is registered, so repeated calls do nothing.
    if (navSource_ == 0) return;
    NavSystem::Current().RemoveSource(navSource_);
    navSource_ = 0;
}

// SetData comes last, so a failed load leaves the previous grid, colliders and navigation source
// as they were.
bool Terrain::Load(const std::string& heightmap, const std::string& settings) {
    AssetCache cache(ContentRoots::Get());
    auto image = cache.LoadHeightmap(heightmap);  // logs its own error line
    if (!image) return false;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!cache.ReadFile(settings, &bytes, &error)) {
        spdlog::error("{}: {}", settings, error);
        return false;
    }
    // The last argument turns exceptions off; a syntax error gives a discarded value, tested next.
    auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        spdlog::error("{}: not a JSON object", settings);
        return false;
    }
    auto size = j.find("size");
    if (size == j.end() || !size->is_array() || size->size() != 3 || !(*size)[0].is_number() ||
        !(*size)[1].is_number() || !(*size)[2].is_number()) {
        spdlog::error("{}: \"size\" must be [sizeX, heightScale, sizeZ]", settings);
        return false;
    }
    float sx = (*size)[0].get<float>(), hs = (*size)[1].get<float>(), sz = (*size)[2].get<float>();
    // A height scale of zero is accepted and gives flat ground, while a zero width or depth would
    // leave no area to sample.
    if (!(sx > 0.0f) || !(sz > 0.0f) || !(hs >= 0.0f)) {
        spdlog::error("{}: sizes must be positive", settings);
        return false;
    }
    auto res = j.find("resolution");
    // The resolution is optional and only cross-checked. A mismatch is a warning, because the
    // image's own dimensions are used.
    if (res != j.end() && res->is_number_integer() && (res->get<int>() != image->width || res->get<int>() != image->height))
        spdlog::warn("{}: resolution {} does not match {} ({}x{}); using the image", settings, res->get<int>(),
                     heightmap, image->width, image->height);
    // An image without 16-bit samples fails here too, as its pixels16 is empty. The product is
    // taken in size_t so that large images do not overflow int.
    if (image->width < 2 || image->height < 2 ||
        image->pixels16.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height)) {
        spdlog::error("{}: not a 16-bit grayscale height grid of at least 2x2", heightmap);
        return false;
    }
    auto data = TerrainData::FromSamples16(image->width, image->height, sx, sz, hs, image->pixels16);
    if (!data.valid()) {
        spdlog::error("{}: unusable height data", heightmap);
        return false;
    }
    SetData(std::make_shared<const TerrainData>(std::move(data)));
    return true;
}

void Terrain::SetData(std::shared_ptr<const TerrainData> data) {
    data_ = std::move(data);
    // Colliders are looked up through the game object, so a component not yet attached only stores
    // the data.
    if (gameObject())
        for (TerrainCollider* c : GetComponents<TerrainCollider>()) c->Rebuild();
    // A disabled terrain waits for OnEnable to offer the new grid. With null data the call just
    // withdraws the old source.
    if (isActiveAndEnabled()) OfferToNavigation();
}

void Terrain::SetHeights(int countX, int countZ, float sizeX, float sizeZ, std::vector<float> heights) {
    TerrainData d(countX, countZ, sizeX, sizeZ, std::move(heights));
    if (!d.valid()) {
        spdlog::error("Terrain '{}': height grid {}x{} is unusable", gameObject() ? name() : "", countX, countZ);
        return;
    }
    SetData(std::make_shared<const TerrainData>(std::move(d)));
}

float Terrain::SampleHeight(glm::vec3 p) const {
    glm::vec3 corner = transform()->position();
    if (!data_) return corner.y;
    // Only the object's position counts, not its rotation or scale. With the corner at (100, 5,
    // 0), x = 103 samples local x = 3, and a grid height of 2 there gives 7.
    return corner.y + data_->SampleHeight(p.x - corner.x, p.z - corner.z);
}

glm::vec3 Terrain::SampleNormal(glm::vec3 p) const {
    glm::vec3 corner = transform()->position();
    if (!data_) return {0.0f, 1.0f, 0.0f};
    return data_->SampleNormal(p.x - corner.x, p.z - corner.z);
}

}  // namespace platform
