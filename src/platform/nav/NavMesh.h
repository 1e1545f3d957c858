#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

enum class NavPathStatus {
    Complete,   // reaches the requested end
    Partial,    // ends at the reachable point nearest to the requested end
    Invalid,    // start or end is nowhere near the mesh
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<glm::vec3> corners;   // start, turning points, end

    float Length() const;
};

// A baked navigation mesh. Made by NavMeshBuilder; queries are thread safe.
class NavMesh {
public:
    struct Impl;

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Nearest point on the mesh within `searchExtents` (half sizes of a box around p).
    std::optional<glm::vec3> NearestPoint(const glm::vec3& p,
                                          const glm::vec3& searchExtents = {4.0f, 8.0f, 4.0f}) const;

    // Path from the mesh point nearest `from` to the point nearest `to` that can be
    // walked to; Partial when that is not the mesh point nearest `to`.
    NavPath FindPath(const glm::vec3& from, const glm::vec3& to) const;

    // The point nearest `to` among the mesh connected to the point nearest `from`.
    std::optional<glm::vec3> NearestReachablePoint(const glm::vec3& from, const glm::vec3& to,
                                                   const glm::vec3& searchExtents = {4.0f, 8.0f, 4.0f}) const;

    // Height of the mesh surface under (p.x, p.z), taking the layer nearest to p.y.
    std::optional<float> SampleHeight(const glm::vec3& p, float verticalRange = 50.0f) const;

    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
    int polygonCount() const;

    Impl& impl() const { return *impl_; }

private:
    friend class NavMeshBuilder;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
