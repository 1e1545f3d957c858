/*
 * Answers nearest-point, path and height queries on a baked Detour mesh. LabelIslands numbers the
 * connected groups of polygons once, and NearestReachable compares those numbers to move a goal
 * onto ground that can be walked to from the start before any path search runs. The queries that
 * touch Detour share one dtNavMeshQuery, whose search state changes during a call, so the public
 * ones hold queryMutex throughout. NearestReachable takes no lock itself and counts on its caller
 * for that.
 */
#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/nav/NavMeshImpl.h"

namespace platform {
namespace {
// A longer path is cut off at its far end by findPath. FindPath then sees that the last polygon is
// not the goal and reports Partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
}  // namespace

// Gives 0 for a null or stale reference and for one outside the table. Real labels start at 1, so
// 0 cannot be mistaken for an island.
uint32_t NavMesh::Impl::Island(dtPolyRef ref) const {
    unsigned salt = 0, tile = 0, poly = 0;
    if (!ref || !mesh->isValidPolyRef(ref)) return 0;
    mesh->decodePolyId(ref, salt, tile, poly);
    return tile < islands.size() && poly < islands[tile].size() ? islands[tile][poly] : 0;
}

// Flood fill over the polygon links, to be run once all tiles are in the mesh. The first loop
// sizes and zeroes every tile's row, because the fill can cross into a tile that the outer loop
// has not reached yet. If tiles 0 and 1 touch, polygons of tile 1 take their label while tile 0 is
// scanned and are skipped later. Links are followed without asking the query filter, so the labels
// match what a path can use as long as the filter accepts every polygon.
void NavMesh::Impl::LabelIslands() {
    const dtNavMesh& nav = *mesh;
    islands.assign(static_cast<size_t>(nav.getMaxTiles()), {});
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (tile->header) islands[static_cast<size_t>(t)].assign(static_cast<size_t>(tile->header->polyCount), 0);
    }
    uint32_t next = 1;
    std::vector<dtPolyRef> stack;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile->header) continue;
        const dtPolyRef base = nav.getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            if (islands[static_cast<size_t>(t)][static_cast<size_t>(p)]) continue;
            const uint32_t id = next++;
            islands[static_cast<size_t>(t)][static_cast<size_t>(p)] = id;
            stack.assign(1, base | static_cast<dtPolyRef>(p));
            while (!stack.empty()) {
                const dtPolyRef ref = stack.back();
                stack.pop_back();
                const dtMeshTile* ct = nullptr;
                const dtPoly* cp = nullptr;
                nav.getTileAndPolyByRefUnsafe(ref, &ct, &cp);
                for (unsigned l = cp->firstLink; l != DT_NULL_LINK; l = ct->links[l].next) {
                    const dtPolyRef nref = ct->links[l].ref;
                    unsigned salt = 0, nt = 0, np = 0;
                    nav.decodePolyId(nref, salt, nt, np);
                    // Marking before the push puts each polygon on the stack once, however many
                    // neighbours link to it.
                    uint32_t& mark = islands[nt][np];
                    if (mark) continue;
                    mark = id;
                    stack.push_back(nref);
                }
            }
        }
    }
}

// The caller must hold queryMutex, and `from` must be a valid polygon. Returns the plain nearest
// point with exact = true when it lies on the start's island, otherwise the closest connected
// point with exact = false, or nullopt when the search runs out.
std::optional<NavMesh::Impl::Point> NavMesh::Impl::NearestReachable(dtPolyRef from, const glm::vec3& target,
                                                         const glm::vec3& extents) const {
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(&target.x, &extents.x, &filter, &ref, nearest);
    const uint32_t island = Island(from);
    if (ref && Island(ref) == island) return Point{ref, glm::vec3(nearest[0], nearest[1], nearest[2]), true};

    // Grow a box round the target until it holds a connected polygon closer than the box edge.
    constexpr int kMaxPolys = 2048;
    std::vector<dtPolyRef> polys(kMaxPolys);
    const float limit = std::max({extents.x, extents.z, 64.0f});
    // The half size doubles: 2, 4, 8 and so on. With a limit of 64 the last box is 128.
    for (float r = 2.0f; r <= limit * 2.0f; r *= 2.0f) {
        const float box[3] = {r, std::max(extents.y, r), r};
        int count = 0;
        query->queryPolygons(&target.x, box, &filter, polys.data(), &count, kMaxPolys);
        float bestDist = std::numeric_limits<float>::max();
        std::optional<Point> best;
        for (int i = 0; i < count; ++i) {
            if (Island(polys[static_cast<size_t>(i)]) != island) continue;
            float c[3];
            if (dtStatusFailed(query->closestPointOnPoly(polys[static_cast<size_t>(i)], &target.x, c, nullptr)))
                continue;
            const glm::vec3 point(c[0], c[1], c[2]);
            const float d = glm::distance(point, target);
            if (d < bestDist) bestDist = d, best = Point{polys[static_cast<size_t>(i)], point, false};
        }
        // A hit farther away than r proves nothing yet. With r = 4 and the best point 5 away,
        // another polygon 4.5 away may lie just outside the box, so the search goes on with r = 8.
        // A full buffer ends the search too, since a larger box could not return more polygons.
        if (best && (bestDist <= r || count == kMaxPolys)) return best;
    }
    return std::nullopt;
}

// Zero or one corner gives 0, so an Invalid path has length 0.
float NavPath::Length() const {
    float total = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

std::optional<glm::vec3> NavMesh::NearestPoint(const glm::vec3& p, const glm::vec3& searchExtents) const {
    std::lock_guard lock(impl_->queryMutex);
    dtPolyRef ref = 0;
    float nearest[3];
    // findNearestPoly also succeeds when the box holds no polygon and then leaves ref at 0, so
    // both results need a test.
    if (dtStatusFailed(impl_->query->findNearestPoly(&p.x, &searchExtents.x, &impl_->filter, &ref, nearest)) ||
        ref == 0)
        return std::nullopt;
    return glm::vec3(nearest[0], nearest[1], nearest[2]);
}

// The early returns hand back the default path, which is Invalid and has no corners.
NavPath NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to) const {
    NavPath path;
    std::lock_guard lock(impl_->queryMutex);
    const float extents[3] = {4.0f, 8.0f, 4.0f};
    dtPolyRef startRef = 0;
    float start[3];
    impl_->query->findNearestPoly(&from.x, extents, &impl_->filter, &startRef, start);
    if (!startRef) return path;
    const auto goal = impl_->NearestReachable(startRef, to, glm::vec3(extents[0], extents[1], extents[2]));
    if (!goal) return path;

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    const dtStatus status = impl_->query->findPath(startRef, goal->ref, start, &goal->pos.x, &impl_->filter, polys,
                                                   &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return path;
    // A copy, because the line below may pull the end back onto the last polygon reached while
    // goal stays as it was found.
    float end[3] = {goal->pos.x, goal->pos.y, goal->pos.z};
    // Out of search nodes before the goal: aim at the last polygon reached.
    if (polys[polyCount - 1] != goal->ref) impl_->query->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);

    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    impl_->query->findStraightPath(start, end, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                                   kMaxCorners);
    for (int i = 0; i < cornerCount; ++i) path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    // Partial has two causes: the goal was moved to another point because the wanted one is not
    // connected, or the search stopped before the goal polygon.
    const bool partial = !goal->exact || polys[polyCount - 1] != goal->ref;
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path;
}

// searchExtents serves both ends here: the box that finds the start polygon and the first box
// tried around `to`.
std::optional<glm::vec3> NavMesh::NearestReachablePoint(const glm::vec3& from, const glm::vec3& to,
                                                        const glm::vec3& searchExtents) const {
    std::lock_guard lock(impl_->queryMutex);
    dtPolyRef startRef = 0;
    float start[3];
    impl_->query->findNearestPoly(&from.x, &searchExtents.x, &impl_->filter, &startRef, start);
    if (!startRef) return std::nullopt;
    const auto goal = impl_->NearestReachable(startRef, to, searchExtents);
    if (!goal) return std::nullopt;
    return goal->pos;
}

std::optional<float> NavMesh::SampleHeight(const glm::vec3& p, float verticalRange) const {
    std::lock_guard lock(impl_->queryMutex);
    // Nearest-polygon search would favour an uphill neighbour; test every layer under p instead.
    const float extents[3] = {0.01f, verticalRange, 0.01f};
    constexpr int kMaxLayers = 32;
    dtPolyRef polys[kMaxLayers];
    int count = 0;
    impl_->query->queryPolygons(&p.x, extents, &impl_->filter, polys, &count, kMaxLayers);
    // The thin box also catches polygons whose bounds merely overlap it; getPolyHeight fails for
    // those not under p. With layers at heights 0 and 6 and p.y = 4, the layer at 6 wins, being 2
    // away rather than 4.
    std::optional<float> best;
    for (int i = 0; i < count; ++i) {
        float h = 0.0f;
        if (dtStatusSucceed(impl_->query->getPolyHeight(polys[i], &p.x, &h)) &&
            (!best || std::abs(h - p.y) < std::abs(*best - p.y)))
            best = h;
    }
    return best;
}

glm::vec3 NavMesh::boundsMin() const { return impl_->boundsMin; }
glm::vec3 NavMesh::boundsMax() const { return impl_->boundsMax; }
int NavMesh::polygonCount() const { return impl_->polygons; }

}  // namespace platform
