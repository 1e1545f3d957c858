/*
 * Bakes terrain and triangle meshes into a tiled Detour navmesh. Bake checks the settings and
 * input, merges the meshes into one triangle soup, sorts its triangles into tiles, and lets
 * several threads take tiles from a shared counter, each thread with its own TileBaker. Build
 * voxelizes one tile and takes it through Recast's stages to Detour tile data; a tile with terrain
 * alone uses a shorter route that skips the solid heightfield. After the threads are joined, Bake
 * adds the tiles in order, sets up the query and labels the islands.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>
#include <spdlog/spdlog.h>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshImpl.h"

namespace platform {
namespace {

// Keeps Recast's error lines so a failed tile can say why.
class BakeContext : public rcContext {
public:
    BakeContext() : rcContext(true) {}
    // Holds the latest error. Build makes a new context for each tile, so text from one tile does
    // not show up in another's message.
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(len, 0)));
    }
};

// Starts inside out, so the first Add sets both corners and Valid() stays false until a point has
// been added.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    void Add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool Valid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }
};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Everything that is not terrain, flattened into one triangle soup.
struct Soup {
    // Three floats per vertex, so vertex i starts at 3 * i.
    std::vector<float> verts;
    // Three vertex numbers per triangle, counted over the whole soup and not per source mesh.
    std::vector<int> tris;
    std::vector<unsigned char> walkable;   // per triangle: may become ground
};

// A null data with an empty error is a normal result: the tile has nothing to walk on. Non-null
// data comes from Detour's allocator and belongs to the holder until addTile accepts it; otherwise
// it must go to dtFree.
struct TileOutput {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
    std::string error;
};

// Recast objects need Recast's own free functions. Through RcPtr, each early return in Build
// releases what was made so far.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RcPtr = std::unique_ptr<T, RecastFree>;

// Bakes one tile at a time. The scratch vectors are members so that their memory is reused from
// tile to tile, which also means that two threads must not share a baker. It keeps references to
// the settings, soup and bins, so these have to outlive it.
class TileBaker {
public:
    TileBaker(const NavBuildSettings& s, const NavHeightGrid* terrain, const Soup& soup,
              const std::vector<std::vector<int>>& binned, const Bounds& bounds, int tilesX)
        : s_(s), terrain_(terrain), soup_(soup), binned_(binned), bounds_(bounds), tilesX_(tilesX) {
        base_.cs = s.cellSize;
        base_.ch = s.cellHeight;
        base_.walkableSlopeAngle = s.agentMaxSlope;
        // Sizes in cells are rounded against the agent: height and radius up, climb down. With
        // cells of 0.25, a height of 1.9 gives 7.6 and becomes 8, a climb of 0.6 gives 2.4 and
        // becomes 2, and a radius of 0.6 becomes 3. Rounding the other way would open places where
        // the agent does not fit.
        base_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        base_.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
        base_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        // A length of 12 world units turned into cells: 48 cells at a cell size of 0.25.
        base_.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
        base_.maxSimplificationError = 1.3f;
        const float regionCells = s.minRegionSize / s.cellSize;
        // minRegionSize is the side of a square and Recast wants an area in cells. A side of 2 at
        // a cell size of 0.25 gives 8 * 8 = 64.
        base_.minRegionArea = static_cast<int>(regionCells * regionCells);
        base_.mergeRegionArea = 20 * 20;
        base_.maxVertsPerPoly = 6;
        base_.tileSize = s.tileSize;
        // The margin lets erosion and region building at a tile's edge see the ground beyond it,
        // so that neighbouring tiles agree along the seam. A radius of 3 cells gives a border of
        // 6, and a tile of 64 cells is then voxelized as 76 x 76. Bake repeats this formula when
        // it sorts triangles into tiles; the two must stay equal.
        base_.borderSize = base_.walkableRadius + 3;
        base_.width = base_.tileSize + base_.borderSize * 2;
        base_.height = base_.tileSize + base_.borderSize * 2;
        base_.detailSampleDist = s.cellSize * std::max(s.detailSampleDist, 1.0f);
        base_.detailSampleMaxError = std::max(s.detailSampleMaxError, 0.0f);
    }

    // The stages depend on each other in this order: voxels, compact field, erosion, regions,
    // contours, polygons, detail mesh, tile data. tx and tz count tiles from the minimum corner of
    // the bounds. The result is a finished tile, an empty one or an error text.
    TileOutput Build(int tx, int tz) {
        TileOutput out;
        BakeContext ctx;
        rcConfig cfg = base_;
        const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        // With tiles 16 wide, a border of 1.5 and bounds starting at 0, tile 1 covers x from 14.5
        // to 33.5. Recast takes the border off again when it builds the contours, so the finished
        // polygons end at 16 and 32.
        cfg.bmin[0] = bounds_.min.x + static_cast<float>(tx) * tileWorld - border;
        cfg.bmin[1] = bounds_.min.y;
        cfg.bmin[2] = bounds_.min.z + static_cast<float>(tz) * tileWorld - border;
        cfg.bmax[0] = bounds_.min.x + static_cast<float>(tx + 1) * tileWorld + border;
        cfg.bmax[1] = bounds_.max.y;
        cfg.bmax[2] = bounds_.min.z + static_cast<float>(tz + 1) * tileWorld + border;

        const std::vector<int>& triIds = binned_[static_cast<size_t>(tz * tilesX_ + tx)];
        // With the terrain alone every column holds one span: nothing hangs low or stands under a
        // roof, the ledges are found while the columns are written, and the compact field is
        // written straight from the columns.
        const bool terrainOnly = terrain_ && triIds.empty();
        // RasterizeTerrain adds to this count, so it has to start at 0 for each tile.
        walkableSpans_ = 0;
        if (terrain_) RasterizeTerrain(cfg, terrainOnly);
        // Ground too steep all over (or no ground) and nothing else to stand on: an empty tile.
        if (triIds.empty() && walkableSpans_ == 0) return out;

        RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
        if (!chf) {
            out.error = "out of memory for the compact heightfield";
            return out;
        }
        if (terrainOnly) {
            if (!CompactTerrain(cfg, *chf)) {
                out.error = "out of memory for the compact heightfield";
                return out;
            }
        } else {
            // Lives in this block alone, so the solid field is freed before the later stages
            // allocate their own data.
            RcPtr<rcHeightfield> solid(rcAllocHeightfield());
            if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                               cfg.ch)) {
                out.error = "cannot allocate the heightfield: " + ctx.lastError;
                return out;
            }
            // Terrain and meshes go into the same columns, so that the filters below see a rock
            // together with the ground it stands on.
            if (terrain_ && !AddTerrainSpans(ctx, cfg, *solid)) {
                out.error = "terrain rasterization failed: " + ctx.lastError;
                return out;
            }
            if (!RasterizeSoup(ctx, cfg, *solid, triIds)) {
                out.error = "mesh rasterization failed: " + ctx.lastError;
                return out;
            }
            // The order matters: this filter can turn spans walkable again, so it has to run
            // before the ledge filter, whose result it would otherwise undo.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
            if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
                out.error = "compact heightfield failed: " + ctx.lastError;
                return out;
            }
        }
        if (chf->spanCount == 0) return out;
        // A radius of 0 needs no erosion, a radius of 1 takes the short route, and larger ones go
        // to Recast.
        if (cfg.walkableRadius == 1) {
            ErodeOneCell(*chf);
        } else if (cfg.walkableRadius > 1 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
            out.error = "erosion failed: " + ctx.lastError;
            return out;
        }
        // Layer regions: nearly as clean as watershed on open ground, and much cheaper.
        if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) {
            out.error = "region build failed: " + ctx.lastError;
            return out;
        }

        RcPtr<rcContourSet> cset(rcAllocContourSet());
        if (!cset ||
            !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
            out.error = "contour build failed: " + ctx.lastError;
            return out;
        }
        if (cset->nconts == 0) return out;

        RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
        if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
            out.error = "polygon mesh build failed: " + ctx.lastError;
            return out;
        }
        if (pmesh->npolys == 0) return out;

        RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
        if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                             cfg.detailSampleMaxError, *dmesh)) {
            out.error = "detail mesh build failed: " + ctx.lastError;
            return out;
        }
        // The detail mesh was the last stage to read the compact field. It and the contours are
        // let go before the tile data is allocated.
        chf.reset();
        cset.reset();

        // Area 0 is the plain ground type used in the tile. The flag is needed as well: Bake sets
        // the query filter to include kNavFlagWalk, and a polygon without it would not be found by
        // any query using that filter.
        for (int i = 0; i < pmesh->npolys; ++i) {
            if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
            pmesh->flags[i] = kNavFlagWalk;
        }

        dtNavMeshCreateParams params{};
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        // These three are in world units, unlike the cell counts in cfg.
        params.walkableHeight = s_.agentHeight;
        params.walkableRadius = s_.agentRadius;
        params.walkableClimb = s_.agentMaxClimb;
        params.tileX = tx;
        // Detour calls the second tile axis y; here it runs along world z.
        params.tileY = tz;
        params.tileLayer = 0;
        std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
        std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
            out.error = "tile data creation failed (too many vertices in one tile? lower tileSize)";
            return out;
        }
        out.polygons = pmesh->npolys;
        return out;
    }

private:
    // Erosion by one cell, as Recast's distance field does it for a radius of 1 (everything closer
    // than two steps to an edge goes): a span goes when it or one of its four neighbours is not
    // walkable ground. The whole distance field is most of the erosion's cost and not needed here.
    void ErodeOneCell(rcCompactHeightfield& chf) {
        // Spans to remove are collected first and cleared afterwards. In a walkable 5 x 5 field
        // the outer ring goes and 3 x 3 cells remain. Clearing during the scan would make each
        // cell see its left neighbour already gone, and the whole field would vanish.
        edge_.assign(static_cast<size_t>(chf.spanCount), 0);
        for (int y = 0; y < chf.height; ++y)
            for (int x = 0; x < chf.width; ++x) {
                const rcCompactCell& c = chf.cells[x + y * chf.width];
                for (unsigned i = c.index, end = c.index + c.count; i < end; ++i) {
                    if (chf.areas[i] == RC_NULL_AREA) continue;
                    const rcCompactSpan& sp = chf.spans[i];
                    int connected = 0;
                    for (int dir = 0; dir < 4; ++dir) {
                        if (rcGetCon(sp, dir) == RC_NOT_CONNECTED) continue;
                        const int nx = x + rcGetDirOffsetX(dir), ny = y + rcGetDirOffsetY(dir);
                        // The connection holds the neighbour's position within its own column, so
                        // the column's first index is added to get the span.
                        const unsigned n = chf.cells[nx + ny * chf.width].index + static_cast<unsigned>(rcGetCon(sp, dir));
                        if (chf.areas[n] != RC_NULL_AREA) ++connected;
                    }
                    if (connected != 4) edge_[i] = 1;
                }
            }
        for (int i = 0; i < chf.spanCount; ++i)
            if (edge_[static_cast<size_t>(i)]) chf.areas[i] = RC_NULL_AREA;
    }

    // The terrain is a height grid, so its voxels are written column by column: each cell gets one
    // span from the lowest to the highest point of the surface over it, walkable when a triangle of
    // the grid under it is not too steep. This is what rasterizing the grid's triangles gives, at a
    // fraction of the cost of clipping every triangle against the cells.
    void RasterizeTerrain(const rcConfig& cfg, bool markLedges) {
        const NavHeightGrid& g = *terrain_;
        const int W = cfg.width, H = cfg.height;
        spanLo_.assign(static_cast<size_t>(W * H), 0);
        spanHi_.assign(static_cast<size_t>(W * H), 0);   // 0: no span in the column
        spanArea_.assign(static_cast<size_t>(W * H), RC_NULL_AREA);
        if (g.countX < 2 || g.countZ < 2) return;
        const float inv = 1.0f / g.spacing;
        const float cosSlope = std::cos(cfg.walkableSlopeAngle / 180.0f * 3.14159265f);
        auto height = [&](int x, int z) {
            return g.origin.y + g.heights[static_cast<size_t>(z) * static_cast<size_t>(g.countX) + static_cast<size_t>(x)];
        };
        // Surface height at a point of the grid's area (clamped into it), on the same two triangles
        // per quad as the mesh: a = (x, z), b = (x+1, z), c = (x, z+1), d = (x+1, z+1), split b-c.
        auto sample = [&](float wx, float wz) {
            const float fx = std::clamp((wx - g.origin.x) * inv, 0.0f, static_cast<float>(g.countX - 1));
            const float fz = std::clamp((wz - g.origin.z) * inv, 0.0f, static_cast<float>(g.countZ - 1));
            // A point on the far edge belongs to the last quad, not to one past it. With countX =
            // 5 and fx = 4, x becomes 3 and u becomes 1.
            const int x = std::min(static_cast<int>(fx), g.countX - 2), z = std::min(static_cast<int>(fz), g.countZ - 2);
            const float u = fx - static_cast<float>(x), v = fz - static_cast<float>(z);
            const float ha = height(x, z), hb = height(x + 1, z), hc = height(x, z + 1), hd = height(x + 1, z + 1);
            // The two formulas agree on the shared edge b-c, so the surface has no step there.
            // With ha = 0, hb = 2, hc = 4 and u = v = 0.5, both give 3 whatever hd is.
            if (u + v <= 1.0f) return ha + (hb - ha) * u + (hc - ha) * v;
            return hd + (hc - hd) * (1.0f - u) + (hb - hd) * (1.0f - v);
        };
        const float cs = cfg.cs, ch = cfg.ch;
        const float gx0 = g.origin.x, gz0 = g.origin.z;
        const float gx1 = gx0 + static_cast<float>(g.countX - 1) * g.spacing;
        const float gz1 = gz0 + static_cast<float>(g.countZ - 1) * g.spacing;
        // Grid quads under this tile, and whether either of each quad's triangles is walkable
        // (0 = a-c-b, 1 = b-c-d).
        const int wqx0 = std::max(0, static_cast<int>(std::floor((cfg.bmin[0] - gx0) * inv)));
        const int wqz0 = std::max(0, static_cast<int>(std::floor((cfg.bmin[2] - gz0) * inv)));
        const int wqx1 = std::min(g.countX - 2, static_cast<int>(std::ceil((cfg.bmax[0] - gx0) * inv)));
        const int wqz1 = std::min(g.countZ - 2, static_cast<int>(std::ceil((cfg.bmax[2] - gz0) * inv)));
        // The tile lies beside the grid. The span arrays are already filled with empty columns, so
        // returning here leaves a tile without terrain.
        if (wqx1 < wqx0 || wqz1 < wqz0) return;
        const int wqn = wqx1 - wqx0 + 1;
        walkQuad_.assign(static_cast<size_t>(wqn * (wqz1 - wqz0 + 1)), 0);
        const float cos2 = cosSlope * cosSlope;
        const float sp2 = g.spacing * g.spacing;
        for (int z = wqz0; z <= wqz1; ++z)
            for (int x = wqx0; x <= wqx1; ++x) {
                // With a spacing of 1 and a limit of 45 degrees, cos2 is 0.5. Rises of 0.5 along
                // both axes pass, since 1 > 0.5 * 1.5; rises of 1 along both fail, since 1 is not
                // above 0.5 * 3. The quad counts as walkable when either triangle passes.
                const float ha = height(x, z), hb = height(x + 1, z), hc = height(x, z + 1), hd = height(x + 1, z + 1);
                // n = (-dx, spacing, -dz); walkable when n.y / |n| > cos(slope), compared squared.
                auto steepOk = [&](float dx, float dz) { return sp2 > cos2 * (dx * dx + sp2 + dz * dz); };
                const bool w = (cosSlope <= 0.0f) || steepOk(hb - ha, hc - ha) || steepOk(hd - hc, hd - hb);
                walkQuad_[static_cast<size_t>((z - wqz0) * wqn + (x - wqx0))] = w ? 1 : 0;
            }

        // Each row and column of cells, clipped to the grid: the quads it overlaps (q0..q1), or none.
        auto cover = [&](std::vector<CellRange>& out, int n, float start, float g0, float g1, int count) {
            out.resize(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                const float c0 = start + static_cast<float>(i) * cs, c1 = c0 + cs;
                CellRange& r = out[static_cast<size_t>(i)];
                r.q0 = 0;
                // q1 below q0 marks a row or column that lies outside the grid; the main loop
                // skips it.
                r.q1 = -1;
                if (c1 <= g0 || c0 >= g1) continue;
                r.q0 = std::max(0, static_cast<int>(std::floor((std::max(c0, g0) - g0) * inv)));
                // The -1 keeps a cell that ends right on a grid line out of the next quad. With
                // the grid starting at 0 and a spacing of 1, a cell from 3.75 to 4 gets quads
                // 3..3, while one from 3.75 to 4.25 gets 3..4.
                r.q1 = std::min(count - 2, static_cast<int>(std::ceil((std::min(c1, g1) - g0) * inv)) - 1);
            }
        };
        cover(columns_, W, cfg.bmin[0], gx0, gx1, g.countX);
        cover(rows_, H, cfg.bmin[2], gz0, gz1, g.countZ);
        auto edgeX = [&](int cx) { return cfg.bmin[0] + static_cast<float>(cx) * cs; };
        auto edgeZ = [&](int cz) { return cfg.bmin[2] + static_cast<float>(cz) * cs; };

        // Surface heights where the highest and lowest points of a cell can lie: its corners, where
        // its edges cross grid lines, and grid points inside it. Corners and crossings are shared
        // by neighbouring cells, so each is worked out once.
        corner_.resize(static_cast<size_t>((W + 1) * (H + 1)));
        // Cells reaching past the grid get the height of its nearest edge, because sample() clamps
        // the point.
        for (int cz = 0; cz <= H; ++cz)
            for (int cx = 0; cx <= W; ++cx) corner_[static_cast<size_t>(cz * (W + 1) + cx)] = sample(edgeX(cx), edgeZ(cz));
        const int linesZ = wqz1 - wqz0 + 1, linesX = wqx1 - wqx0 + 1;
        crossZ_.resize(static_cast<size_t>(linesZ * (W + 1)));   // grid line z = qz at each cell edge x
        for (int l = 0; l < linesZ; ++l) {
            const float wz = gz0 + static_cast<float>(wqz0 + l) * g.spacing;
            for (int cx = 0; cx <= W; ++cx) crossZ_[static_cast<size_t>(l * (W + 1) + cx)] = sample(edgeX(cx), wz);
        }
        crossX_.resize(static_cast<size_t>(linesX * (H + 1)));   // grid line x = qx at each cell edge z
        for (int l = 0; l < linesX; ++l) {
            const float wx = gx0 + static_cast<float>(wqx0 + l) * g.spacing;
            for (int cz = 0; cz <= H; ++cz) crossX_[static_cast<size_t>(l * (H + 1) + cz)] = sample(wx, edgeZ(cz));
        }

        const float yTop = cfg.bmax[1] - cfg.bmin[1];
        const float invCh = 1.0f / ch;
        for (int cz = 0; cz < H; ++cz) {
            const CellRange& row = rows_[static_cast<size_t>(cz)];
            if (row.q1 < row.q0) continue;
            for (int cx = 0; cx < W; ++cx) {
                const CellRange& col = columns_[static_cast<size_t>(cx)];
                if (col.q1 < col.q0) continue;
                // The corner table is W + 1 wide, one more than the cells. The cell's corners are
                // therefore at c0, c0 + 1, c0 + W + 1 and c0 + W + 2.
                const size_t c0 = static_cast<size_t>(cz * (W + 1) + cx);
                float lo = corner_[c0], hi = lo;
                auto take = [&](float h) {
                    lo = std::min(lo, h);
                    hi = std::max(hi, h);
                };
                take(corner_[c0 + 1]);
                take(corner_[c0 + static_cast<size_t>(W + 1)]);
                take(corner_[c0 + static_cast<size_t>(W + 2)]);
                for (int qz = row.q0 + 1; qz <= row.q1; ++qz) {
                    const size_t l = static_cast<size_t>((qz - wqz0) * (W + 1) + cx);
                    take(crossZ_[l]);
                    take(crossZ_[l + 1]);
                    for (int qx = col.q0 + 1; qx <= col.q1; ++qx) take(height(qx, qz));
                }
                for (int qx = col.q0 + 1; qx <= col.q1; ++qx) {
                    const size_t l = static_cast<size_t>((qx - wqx0) * (H + 1) + cz);
                    take(crossX_[l]);
                    take(crossX_[l + 1]);
                }
                // One walkable quad under the cell is enough, so the loops stop at the first.
                bool walk = false;
                for (int qz = row.q0; qz <= row.q1 && !walk; ++qz)
                    for (int qx = col.q0; qx <= col.q1 && !walk; ++qx)
                        walk = walkQuad_[static_cast<size_t>((qz - wqz0) * wqn + (qx - wqx0))] != 0;
                const float ylo = lo - cfg.bmin[1], yhi = hi - cfg.bmin[1];
                // The surface over this cell lies wholly below or above the tile's height range,
                // so the column stays empty.
                if (yhi < 0.0f || ylo > yTop) continue;
                // Both are at least 0 here, so truncation is the floor (std::floor is a call on this target).
                const float vlo = std::max(ylo, 0.0f) * invCh, vhi = yhi * invCh;
                // The bottom is rounded down and the top up. With a cell height of 0.25, a surface
                // from 1.1 to 1.3 gives 4.4 and 5.2, so the span is 4 to 6. Flat ground at 1.25
                // gives 5 for both, and the lower limit of the clamp makes it 5 to 6. A written
                // span thus has a top of at least 1, which lets a top of 0 mean an empty column.
                const int flo = static_cast<int>(vlo), fhi = static_cast<int>(vhi);
                const int smin = std::min(flo, RC_SPAN_MAX_HEIGHT);
                const int smax = std::clamp(fhi + (static_cast<float>(fhi) < vhi ? 1 : 0), smin + 1, RC_SPAN_MAX_HEIGHT);
                const size_t i = static_cast<size_t>(cz * W + cx);
                spanLo_[i] = static_cast<unsigned short>(smin);
                spanHi_[i] = static_cast<unsigned short>(smax);
                spanArea_[i] = walk ? RC_WALKABLE_AREA : RC_NULL_AREA;
            }
        }
        // Ledges go before the count below, because Build uses the count to spot an empty tile and
        // CompactTerrain sizes its arrays by it.
        if (markLedges) MarkLedges(cfg, W, H);
        for (unsigned char a : spanArea_) walkableSpans_ += a != RC_NULL_AREA ? 1 : 0;
    }

    // Hands the terrain columns to Recast for tiles that also hold meshes. Spans that are too
    // steep go in as well: they are still solid, and the filters compare their neighbours with
    // them. False means that Recast could not allocate a span.
    bool AddTerrainSpans(BakeContext& ctx, const rcConfig& cfg, rcHeightfield& solid) {
        for (int cz = 0; cz < cfg.height; ++cz)
            for (int cx = 0; cx < cfg.width; ++cx) {
                const size_t i = static_cast<size_t>(cz * cfg.width + cx);
                if (spanHi_[i] == 0) continue;
                if (!rcAddSpan(&ctx, solid, cx, cz, spanLo_[i], spanHi_[i], spanArea_[i], cfg.walkableClimb)) return false;
            }
        return true;
    }

    // What Recast's compaction makes of one span per column: each walkable span with open sky
    // above, linked to the neighbours within a step of it.
    bool CompactTerrain(const rcConfig& cfg, rcCompactHeightfield& chf) {
        const int W = cfg.width, H = cfg.height;
        chf.width = W;
        chf.height = H;
        // Build has returned already if this is 0, so the arrays below are not empty.
        chf.spanCount = walkableSpans_;
        chf.walkableHeight = cfg.walkableHeight;
        chf.walkableClimb = cfg.walkableClimb;
        chf.maxRegions = 0;
        std::copy(cfg.bmin, cfg.bmin + 3, chf.bmin);
        std::copy(cfg.bmax, cfg.bmax + 3, chf.bmax);
        // Raised by the agent's height, to keep room for standing on the highest ground within the
        // bounds.
        chf.bmax[1] += static_cast<float>(cfg.walkableHeight) * cfg.ch;
        chf.cs = cfg.cs;
        chf.ch = cfg.ch;
        // These arrays must come from rcAlloc, since Recast's free function for the field releases
        // them. When one allocation fails, the caller's RcPtr frees the others along with the
        // field.
        chf.cells = static_cast<rcCompactCell*>(rcAlloc(sizeof(rcCompactCell) * static_cast<size_t>(W * H), RC_ALLOC_PERM));
        chf.spans = static_cast<rcCompactSpan*>(rcAlloc(sizeof(rcCompactSpan) * static_cast<size_t>(walkableSpans_), RC_ALLOC_PERM));
        chf.areas = static_cast<unsigned char*>(rcAlloc(static_cast<size_t>(walkableSpans_), RC_ALLOC_PERM));
        if (!chf.cells || !chf.spans || !chf.areas) return false;
        // A cell left at zero has count 0, which the linking loop below reads as no ground in the
        // column.
        std::memset(chf.cells, 0, sizeof(rcCompactCell) * static_cast<size_t>(W * H));
        std::memset(chf.spans, 0, sizeof(rcCompactSpan) * static_cast<size_t>(walkableSpans_));
        unsigned index = 0;
        // spanArea_ and the cells share one layout (row times width plus column), so the same i
        // serves both, while index advances for walkable spans alone. All spans have to be in
        // place before the linking starts, because it reads the tops of neighbours on every side.
        for (size_t i = 0; i < spanArea_.size(); ++i) {
            if (spanArea_[i] == RC_NULL_AREA) continue;
            chf.cells[i].index = index & 0xffffff;
            chf.cells[i].count = 1;
            // The floor an agent stands on is the top of the solid span.
            chf.spans[index].y = spanHi_[i];
            chf.spans[index].h = 0xff;   // nothing above
            chf.areas[index] = spanArea_[i];
            ++index;
        }
        const int climb = cfg.walkableClimb;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const rcCompactCell& c = chf.cells[x + y * W];
                if (c.count == 0) continue;
                rcCompactSpan& sp = chf.spans[c.index];
                for (int dir = 0; dir < 4; ++dir) {
                    // Each direction starts out unconnected, so the continues below need no
                    // clean-up. A link is stored as 0 because the single span of a column is its
                    // first.
                    rcSetCon(sp, dir, RC_NOT_CONNECTED);
                    const int nx = x + rcGetDirOffsetX(dir), ny = y + rcGetDirOffsetY(dir);
                    if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
                    const rcCompactCell& nc = chf.cells[nx + ny * W];
                    if (nc.count == 0) continue;
                    // With a climb of 2, tops of 10 and 12 are linked and tops of 10 and 13 are
                    // not.
                    const int dy = static_cast<int>(chf.spans[nc.index].y) - static_cast<int>(sp.y);
                    // Both have 255 cells of room above: the gap between them is 255 - |dy|.
                    if (255 - std::abs(dy) >= cfg.walkableHeight && std::abs(dy) <= climb) rcSetCon(sp, dir, 0);
                }
            }
        return true;
    }

    // Recast's ledge filter for a field of one span per column: walkable ground goes where a
    // neighbour drops away by more than a step (or is missing, as past the tile's edge), where a
    // neighbour starts more than the agent's height above it, or where the neighbours within a step
    // of it differ by more than a step among themselves (a steep slope). Spans stay far below the
    // filter's open sky, so every neighbour's top counts.
    void MarkLedges(const rcConfig& cfg, int W, int H) {
        const int climb = cfg.walkableClimb, clearance = cfg.walkableHeight;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Unlike ErodeOneCell, this can clear areas during the scan: the tests on
                // neighbours read spanHi_ and spanLo_, which do not change here, so the order of
                // the cells has no effect.
                const size_t i = static_cast<size_t>(y * W + x);
                if (spanHi_[i] == 0 || spanArea_[i] == RC_NULL_AREA) continue;
                // Cells on the rim lack a neighbour, so they go without further tests. This also
                // keeps the four indices below inside the arrays. The rim lies in the tile's
                // border, which is at least 3 cells wide and does not end up in the finished tile.
                if (x == 0 || y == 0 || x == W - 1 || y == H - 1) {
                    spanArea_[i] = RC_NULL_AREA;
                    continue;
                }
                const int bot = spanHi_[i];
                int asmin = bot, asmax = bot;
                bool ledge = false;
                const size_t around[4] = {i - 1, i + 1, i - static_cast<size_t>(W), i + static_cast<size_t>(W)};
                for (const size_t n : around) {
                    const int top = spanHi_[n], low = spanLo_[n];
                    // With bot = 10, a climb of 2 and a clearance of 8, a neighbour whose top is 7
                    // makes a ledge (3 down), and so does one that starts at 19 (9 above). A
                    // neighbour with its top at 13 and its bottom at 9 is just a step too high and
                    // does not.
                    ledge |= top == 0 || low - bot > clearance || top - bot < -climb;
                    const bool step = top != 0 && std::abs(top - bot) <= climb;
                    asmin = step ? std::min(asmin, top) : asmin;
                    asmax = step ? std::max(asmax, top) : asmax;
                }
                // Catches steep slopes that pass one step at a time. With bot = 10, a climb of 2
                // and neighbours at 8 and 12, each is within a step, but they differ by 4 and the
                // cell goes.
                if (ledge || asmax - asmin > climb) spanArea_[i] = RC_NULL_AREA;
            }
    }

    // Adds the tile's mesh triangles to the heightfield. Triangles that cannot be walked on are
    // rasterized too, with a null area, so they still block the space they fill.
    bool RasterizeSoup(BakeContext& ctx, const rcConfig& cfg, rcHeightfield& solid,
                       const std::vector<int>& triIds) {
        if (triIds.empty()) return true;
        const int nv = static_cast<int>(soup_.verts.size() / 3);
        tris_.clear();
        // Only the triangle indices are gathered per tile; they keep pointing into the vertices of
        // the whole soup.
        for (int t : triIds) tris_.insert(tris_.end(), &soup_.tris[t * 3], &soup_.tris[t * 3] + 3);
        const int nt = static_cast<int>(triIds.size());
        // rcMarkWalkableTriangles writes just the triangles that pass the slope test, so the
        // others need this start value.
        areas_.assign(static_cast<size_t>(nt), RC_NULL_AREA);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup_.verts.data(), nv, tris_.data(), nt,
                                areas_.data());
        // Has to follow the slope test, which knows nothing of the per-mesh flag and would mark
        // flat tops of non-walkable meshes again.
        for (int i = 0; i < nt; ++i)
            if (!soup_.walkable[static_cast<size_t>(triIds[i])]) areas_[static_cast<size_t>(i)] = RC_NULL_AREA;
        return rcRasterizeTriangles(&ctx, soup_.verts.data(), nv, tris_.data(), areas_.data(), nt, solid,
                                    cfg.walkableClimb);
    }

    const NavBuildSettings& s_;
    const NavHeightGrid* terrain_;
    const Soup& soup_;
    const std::vector<std::vector<int>>& binned_;
    Bounds bounds_;
    int tilesX_;
    rcConfig base_{};
    std::vector<int> tris_;
    std::vector<unsigned char> walkQuad_;
    // First and last grid quad under a row or column of cells, both included. The default is an
    // empty range.
    struct CellRange {
        int q0 = 0, q1 = -1;
    };
    std::vector<CellRange> columns_, rows_;
    std::vector<unsigned short> spanLo_, spanHi_;   // the terrain's span in each column of the tile
    std::vector<unsigned char> spanArea_;
    int walkableSpans_ = 0;   // of the terrain, in the tile being built
    std::vector<float> corner_, crossX_, crossZ_;
    std::vector<unsigned char> areas_, edge_;
};

// The cores this process may run on (its CPU mask), not every core of the machine.
int UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    // In a process limited to 4 cores of a 64-core machine this gives 4, where a count of the
    // whole machine would start far too many threads. If the call fails, the general count below
    // is used.
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    // hardware_concurrency may return 0 when the number is unknown.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Returns the reason for refusing the settings, or an empty string when they can be used. Bake
// runs it before anything is computed, as TileBaker divides by the cell sizes without a test.
// Infinite and NaN values are caught by isfinite, since a comparison with NaN is false and would
// let it through.
std::string CheckSettings(const NavBuildSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (!positive(s.cellSize) || !positive(s.cellHeight)) return "cell size and cell height must be positive";
    if (!std::isfinite(s.agentRadius) || s.agentRadius < 0.0f) return "agent radius must not be negative";
    if (!positive(s.agentHeight)) return "agent height must be positive";
    if (!std::isfinite(s.agentMaxClimb) || s.agentMaxClimb < 0.0f) return "agent max climb must not be negative";
    // A slope below 90 degrees keeps the cosine above 0, which the squared slope test for terrain
    // relies on.
    if (!std::isfinite(s.agentMaxSlope) || s.agentMaxSlope < 0.0f || s.agentMaxSlope >= 90.0f)
        return "agent max slope must be in [0, 90) degrees";
    if (s.tileSize < 16 || s.tileSize > 1024) return "tile size must be 16 to 1024 cells";
    if (!std::isfinite(s.detailSampleDist) || !std::isfinite(s.detailSampleMaxError))
        return "detail sample settings must be numbers";
    if (s.agentHeight / s.cellHeight < 3.0f) return "agent height must span at least three cell heights";
    return {};
}

// The number of bits needed to tell v things apart: 1 gives 0, 5 gives 3 and 8 gives 3.
int Log2Ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

}  // namespace

// There is one terrain at a time, so a second call replaces the first. The grid is checked in
// Bake, not here.
void NavMeshBuilder::SetTerrain(NavHeightGrid grid) {
    terrain_ = std::move(grid);
    hasTerrain_ = true;
}

// Meshes add up until Clear(). Bad indices or vertices show up as an error from Bake, which names
// the mesh by its position in this list.
void NavMeshBuilder::AddMesh(NavTriangleMesh mesh) { meshes_.push_back(std::move(mesh)); }

void NavMeshBuilder::AddBox(const NavBox& box) {
    NavTriangleMesh m;
    m.walkable = box.walkable;
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is (+, -,
    // +). The face table below depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        m.vertices.push_back(box.center + box.rotation * (corner * box.halfExtents));
    }
    // Faces wound outward; Recast only needs the top ones up-facing for the slope test.
    const uint32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Each four-cornered face becomes two triangles that share the edge from f[0] to f[2] and keep
    // the winding. For the top face {2, 6, 7, 3} they are 2-6-7 and 2-7-3, both facing +y before
    // the rotation.
    for (const auto& f : faces) m.indices.insert(m.indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    meshes_.push_back(std::move(m));
}

// Drops the geometry; the settings stay as they are.
void NavMeshBuilder::Clear() {
    hasTerrain_ = false;
    terrain_ = {};
    meshes_.clear();
}

// Leaves the builder's input untouched, so the same geometry can be baked again. On failure the
// reason is logged and returned in error, and mesh stays unset.
NavBakeResult NavMeshBuilder::Bake() const {
    const auto started = std::chrono::steady_clock::now();
    NavBakeResult result;
    auto fail = [&](std::string why) {
        result.error = std::move(why);
        spdlog::error("navmesh bake: {}", result.error);
        return result;
    };

    if (std::string bad = CheckSettings(settings_); !bad.empty()) return fail(bad);

    Bounds bounds;
    if (hasTerrain_) {
        const NavHeightGrid& g = terrain_;
        if (g.countX < 2 || g.countZ < 2) return fail("terrain height grid needs at least 2 x 2 samples");
        if (g.heights.size() != static_cast<size_t>(g.countX) * static_cast<size_t>(g.countZ))
            return fail("terrain height grid has " + std::to_string(g.heights.size()) + " heights, expected " +
                        std::to_string(static_cast<size_t>(g.countX) * static_cast<size_t>(g.countZ)));
        if (!(std::isfinite(g.spacing) && g.spacing > 0.0f) || !Finite(g.origin))
            return fail("terrain height grid needs a positive spacing and a finite origin");
        for (float h : g.heights)
            if (!std::isfinite(h)) return fail("terrain height grid holds a height that is not a number");
        // The check for non-finite heights must come first, since NaN has no place in an ordering
        // and would spoil the minimum and maximum.
        const auto [lo, hi] = std::minmax_element(g.heights.begin(), g.heights.end());
        bounds.Add(g.origin + glm::vec3(0.0f, *lo, 0.0f));
        bounds.Add(g.origin + glm::vec3(static_cast<float>(g.countX - 1) * g.spacing, *hi,
                                        static_cast<float>(g.countZ - 1) * g.spacing));
    }

    Soup soup;
    for (size_t m = 0; m < meshes_.size(); ++m) {
        const NavTriangleMesh& mesh = meshes_[m];
        if (mesh.indices.size() % 3 != 0)
            return fail("mesh " + std::to_string(m) + " has an index count that is not a multiple of 3");
        // Indices of a mesh count from its own first vertex. If 8 vertices are in the soup
        // already, index 0 of this mesh becomes 8.
        const int base = static_cast<int>(soup.verts.size() / 3);
        for (const glm::vec3& v : mesh.vertices) {
            if (!Finite(v)) return fail("mesh " + std::to_string(m) + " has a vertex that is not a number");
            soup.verts.insert(soup.verts.end(), {v.x, v.y, v.z});
        }
        for (uint32_t i : mesh.indices) {
            if (i >= mesh.vertices.size())
                return fail("mesh " + std::to_string(m) + " has index " + std::to_string(i) + " past its " +
                            std::to_string(mesh.vertices.size()) + " vertices");
            soup.tris.push_back(base + static_cast<int>(i));
            // Grows the bounds from vertices that a triangle uses, so a stray vertex does not
            // enlarge the tile grid.
            bounds.Add(mesh.vertices[i]);
        }
        soup.walkable.insert(soup.walkable.end(), mesh.indices.size() / 3, mesh.walkable ? 1 : 0);
    }

    if (!bounds.Valid() || bounds.max.x - bounds.min.x <= 0.0f || bounds.max.z - bounds.min.z <= 0.0f)
        return fail("no geometry to bake (no terrain and no triangles with area)");
    // Room above the highest surface for the agent to stand in.
    bounds.max.y += settings_.agentHeight;
    bounds.min.y -= settings_.cellHeight;
    // Span heights are stored in a limited number of bits. Past that limit the upper ground would
    // be squeezed onto one level, so the bake stops instead.
    if ((bounds.max.y - bounds.min.y) / settings_.cellHeight >= static_cast<float>(RC_SPAN_MAX_HEIGHT))
        return fail("geometry is too tall for the cell height; raise cellHeight");

    const float tileWorld = static_cast<float>(settings_.tileSize) * settings_.cellSize;
    // A partly filled last tile still counts: an extent of 70 with tiles of 16 gives 4.375 and so
    // 5 tiles.
    const int tilesX = std::max(1, static_cast<int>(std::ceil((bounds.max.x - bounds.min.x) / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((bounds.max.z - bounds.min.z) / tileWorld)));
    result.tilesX = tilesX;
    result.tilesZ = tilesZ;
    // A 32-bit polygon reference holds tile number, polygon number and a salt, for which Detour
    // wants at least 10 bits. That leaves 22 to share. A grid of 5 x 3 tiles needs 4 bits for 15
    // tiles and leaves 18, or 262144 polygons per tile. At the limit of 14 tile bits, 8 remain, or
    // 256 polygons per tile.
    const int tileBits = Log2Ceil(static_cast<unsigned>(tilesX * tilesZ));
    if (tileBits > 14)
        return fail("navmesh would need " + std::to_string(tilesX * tilesZ) +
                    " tiles; raise tileSize or cellSize");
    const int polyBits = 22 - tileBits;

    // Which soup triangles touch which tile (with its border).
    const float border = static_cast<float>(static_cast<int>(std::ceil(settings_.agentRadius / settings_.cellSize)) + 3) *
                         settings_.cellSize;
    // One list per tile, indexed z * tilesX + x as in TileBaker::Build. An empty list there means
    // that no mesh touches the tile, and with a terrain present this selects the short route.
    std::vector<std::vector<int>> binned(static_cast<size_t>(tilesX * tilesZ));
    for (size_t t = 0; t < soup.tris.size() / 3; ++t) {
        float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        float hi[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (int k = 0; k < 3; ++k) {
            const float* v = &soup.verts[static_cast<size_t>(soup.tris[t * 3 + k] * 3)];
            lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
        }
        // A triangle belongs to each tile whose bordered area its box overlaps. With tiles of 16,
        // a border of 1.5 and bounds starting at 0, a triangle from x = 17 to 18 reaches from 15.5
        // to 19.5 and goes into tiles 0 and 1, though it lies inside tile 1. Leaving it out of
        // tile 0 would make the two sides of the seam disagree. The clamp holds triangles at the
        // outer rim inside the grid.
        const int ax = std::clamp(static_cast<int>(std::floor((lo[0] - border - bounds.min.x) / tileWorld)), 0, tilesX - 1);
        const int bx = std::clamp(static_cast<int>(std::floor((hi[0] + border - bounds.min.x) / tileWorld)), 0, tilesX - 1);
        const int az = std::clamp(static_cast<int>(std::floor((lo[1] - border - bounds.min.z) / tileWorld)), 0, tilesZ - 1);
        const int bz = std::clamp(static_cast<int>(std::floor((hi[1] + border - bounds.min.z) / tileWorld)), 0, tilesZ - 1);
        for (int z = az; z <= bz; ++z)
            for (int x = ax; x <= bx; ++x) binned[static_cast<size_t>(z * tilesX + x)].push_back(static_cast<int>(t));
    }

    auto impl = std::make_unique<NavMesh::Impl>();
    impl->mesh = dtAllocNavMesh();
    impl->query = dtAllocNavMeshQuery();
    if (!impl->mesh || !impl->query) return fail("out of memory");
    dtNavMeshParams params{};
    // The origin has to be the corner that Build counts its tiles from, or tiles would be looked
    // up in the wrong place.
    params.orig[0] = bounds.min.x;
    params.orig[1] = bounds.min.y;
    params.orig[2] = bounds.min.z;
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (dtStatusFailed(impl->mesh->init(&params))) return fail("navmesh init failed");

    // Tiles in parallel; adding them to the navmesh stays on this thread.
    const int tileCount = tilesX * tilesZ;
    // Given its full size before the threads start, so no element moves while they write. Each
    // slot is written by the one thread that drew its number.
    std::vector<TileOutput> outputs(static_cast<size_t>(tileCount));
    int threads = settings_.threads > 0 ? settings_.threads : UsableCores();
    threads = std::clamp(threads, 1, tileCount);
    std::atomic<int> next{0};
    const NavHeightGrid* terrain = hasTerrain_ ? &terrain_ : nullptr;
    auto work = [&] {
        // Made inside the lambda, so each thread gets its own scratch memory.
        TileBaker baker(settings_, terrain, soup, binned, bounds, tilesX);
        // next++ on the atomic hands out each tile number once. Slow tiles do not hold up the
        // rest, as a free thread simply draws the next number.
        for (int i = next++; i < tileCount; i = next++)
            outputs[static_cast<size_t>(i)] = baker.Build(i % tilesX, i / tilesX);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because this thread works as well; with one thread the pool stays empty.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& th : pool) th.join();

    std::string firstError;
    // Going through the tiles by number makes the reported error the one of the lowest failing
    // tile, whichever thread finished first.
    for (int i = 0; i < tileCount; ++i) {
        TileOutput& out = outputs[static_cast<size_t>(i)];
        if (!out.error.empty() && firstError.empty())
            firstError = "tile (" + std::to_string(i % tilesX) + ", " + std::to_string(i / tilesX) + "): " + out.error;
        if (!out.data) continue;
        // Once an error is known, later tiles are freed instead of added. A tile refused by
        // addTile still belongs to this code and is freed in the same branch; for an accepted one,
        // DT_TILE_FREE_DATA makes the navmesh free it.
        if (!firstError.empty() ||
            dtStatusFailed(impl->mesh->addTile(out.data, out.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            if (firstError.empty()) firstError = "navmesh refused tile " + std::to_string(i);
            dtFree(out.data);
            out.data = nullptr;
            continue;
        }
        out.data = nullptr;   // owned by the navmesh now
        result.tilesBuilt++;
        result.polygons += out.polygons;
    }
    for (auto& out : outputs) dtFree(out.data);
    if (!firstError.empty()) return fail(firstError);
    // An empty tile is normal, but a bake without a single polygon is reported as a failure.
    if (result.polygons == 0)
        return fail("no walkable surface: check the agent size, max slope and that the ground faces up");

    // 4096 is the number of search nodes. A path search that uses them up ends early at the
    // polygon it found nearest to the goal, and NavMesh::FindPath reports this as Partial.
    if (dtStatusFailed(impl->query->init(impl->mesh, 4096))) return fail("navmesh query init failed");
    impl->filter.setIncludeFlags(kNavFlagWalk);
    impl->filter.setExcludeFlags(0);
    impl->boundsMin = bounds.min;
    impl->boundsMax = bounds.max;
    impl->polygons = result.polygons;
    impl->agentRadius = settings_.agentRadius;
    impl->agentHeight = settings_.agentHeight;
    impl->cellSize = settings_.cellSize;
    // Needs all tiles added, because links between tiles are made as each one goes in.
    impl->LabelIslands();

    // The NavMesh constructor is private and open to this class as a friend; std::make_shared
    // could not call it.
    result.mesh = std::shared_ptr<NavMesh>(new NavMesh(std::move(impl)));
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace platform
