#pragma once
// Height grid of the landscape; its (0, 0) corner sits at the object's position.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/physics/TerrainData.h"

namespace platform {

class Terrain : public Component {
public:
    ~Terrain() override;

    // Content files read on Awake when no data was given in code (empty = none).
    std::string heightmapPath;  // 16-bit grayscale PNG
    std::string settingsPath;   // {"size": [sizeX, heightScale, sizeZ], "resolution": n}

    static inline Terrain* activeTerrain = nullptr;

    // Reads a heightmap and its settings through the asset cache; false (logged) on bad files.
    bool Load(const std::string& heightmap, const std::string& settings);
    void SetData(std::shared_ptr<const TerrainData> data);
    void SetHeights(int countX, int countZ, float sizeX, float sizeZ, std::vector<float> heights);
    const std::shared_ptr<const TerrainData>& data() const { return data_; }

    // World height under a world position (edges extend outward); the object's y without data.
    float SampleHeight(glm::vec3 worldPosition) const;
    glm::vec3 SampleNormal(glm::vec3 worldPosition) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Terrain>& t) {
        t.field("heightmapPath", &Terrain::heightmapPath).field("settingsPath", &Terrain::settingsPath);
    }

private:
    // The walkable ground of the navmesh bake, while the terrain is enabled.
    void OfferToNavigation();
    void WithdrawFromNavigation();

    std::shared_ptr<const TerrainData> data_;
    int navSource_ = 0;
};

}  // namespace platform
