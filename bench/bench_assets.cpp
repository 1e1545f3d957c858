// Decode cost of the asset cache: a mid-size glTF, a 1024x1024 PNG, and a cache hit.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <benchmark/benchmark.h>
#include <stb_image_write.h>
#include <tiny_gltf.h>

#include "platform/assets/AssetCache.h"

namespace {

namespace fs = std::filesystem;

// Writes the input files for the decode benchmarks into a temporary directory of its own and
// deletes them with the object. Files() holds the single instance, and its root is what those
// benchmarks hand to an AssetCache.
struct Content {
    fs::path root;
    Content() {
        std::random_device rd;
        // The random number in the name keeps two runs at the same time out of each other's
        // directory.
        root = fs::temp_directory_path() / ("wildscope_bench_assets_" + std::to_string(rd()));
        fs::create_directories(root / "models");
        fs::create_directories(root / "textures");
        WriteModel();
        WritePng();
    }
    ~Content() {
        // With an error_code, a failed removal does not throw, which would end the program from
        // inside a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // 16 meshes of a 64x64 vertex grid each (65k vertices, 127k triangles), one node per mesh.
    void WriteModel() {
        tinygltf::Model m;
        m.asset.version = "2.0";
        m.buffers.emplace_back();
        m.scenes.emplace_back();
        auto& buf = m.buffers[0].data;
        // Appends one array to the shared buffer, adds a view and an accessor over it, and returns
        // the accessor's index for the primitive to use. Every array holds 4-byte components, so
        // each view starts at a multiple of 4 without padding: positions at 0, normals at 49152,
        // texture coordinates at 98304, indices at 131072.
        auto add = [&](const void* data, size_t bytes, int comp, int type, size_t count) {
            tinygltf::BufferView v;
            v.buffer = 0;
            v.byteOffset = buf.size();
            v.byteLength = bytes;
            buf.insert(buf.end(), static_cast<const unsigned char*>(data),
                       static_cast<const unsigned char*>(data) + bytes);
            m.bufferViews.push_back(v);
            tinygltf::Accessor a;
            a.bufferView = static_cast<int>(m.bufferViews.size()) - 1;
            a.componentType = comp;
            a.type = type;
            a.count = count;
            m.accessors.push_back(a);
            return static_cast<int>(m.accessors.size()) - 1;
        };
        const int n = 64;
        std::vector<float> pos, nrm, uv;
        std::vector<std::uint32_t> idx;
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                pos.insert(pos.end(), {float(x), std::sin(x * 0.3f) * std::cos(z * 0.2f), float(z)});
                nrm.insert(nrm.end(), {0, 1, 0});
                uv.insert(uv.end(), {x / float(n - 1), z / float(n - 1)});
            }
        for (int z = 0; z + 1 < n; ++z)
            for (int x = 0; x + 1 < n; ++x) {
                std::uint32_t i = z * n + x;
                // Two triangles per cell, wound so that both face +y like the normals. For the
                // first cell, with n = 64, they are 0, 64, 1 and 1, 64, 65.
                idx.insert(idx.end(), {i, i + n, i + 1, i + 1, i + n, i + n + 1});
            }
        const size_t verts = pos.size() / 3;
        int p = add(pos.data(), pos.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, verts);
        int no = add(nrm.data(), nrm.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, verts);
        int t = add(uv.data(), uv.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, verts);
        int i = add(idx.data(), idx.size() * 4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                    idx.size());
        // All 16 meshes point to the same four accessors, so the file stores one grid while the
        // model describes sixteen. Mesh k and node k are pushed together, which lets k serve as
        // the index of both.
        for (int k = 0; k < 16; ++k) {
            tinygltf::Mesh mesh;
            mesh.name = "Grid" + std::to_string(k);
            tinygltf::Primitive prim;
            prim.attributes = {{"POSITION", p}, {"NORMAL", no}, {"TEXCOORD_0", t}};
            prim.indices = i;
            prim.mode = TINYGLTF_MODE_TRIANGLES;
            mesh.primitives = {prim};
            m.meshes.push_back(mesh);
            tinygltf::Node node;
            node.name = mesh.name;
            node.mesh = k;
            // A grid is 63 units wide, so steps of 70 leave a gap of 7 between neighbours.
            node.translation = {k * 70.0, 0, 0};
            m.nodes.push_back(node);
            m.scenes[0].nodes.push_back(k);
        }
        tinygltf::TinyGLTF writer;
        std::ofstream text(root / "models/grid.gltf", std::ios::binary);
        writer.WriteGltfSceneToStream(&m, text, false, false);
        std::ofstream binary(root / "models/grid.glb", std::ios::binary);
        writer.WriteGltfSceneToStream(&m, binary, false, true);
    }

    void WritePng() {
        const int size = 1024;
        std::vector<std::uint8_t> px(size * size * 4);
        std::mt19937 rng(7);
        // k / 4 % size is the pixel's column, cut to its low byte, so the ramp repeats every 256
        // pixels: column 300 starts from 44. Noise in the low four bits stops the rows from being
        // identical, which would compress far better and leave less to decode. The fixed seed
        // gives the same pixels on each run.
        for (size_t k = 0; k < px.size(); ++k)
            px[k] = static_cast<std::uint8_t>((k / 4 % size) ^ (rng() & 15));
        stbi_write_png((root / "textures/big.png").c_str(), size, size, 4, px.data(), size * 4);
    }
};

// Built on the first call and removed at program exit, so repeated runs of the benchmarks share
// one set of files.
Content& Files() {
    static Content content;
    return content;
}

// Text glTF with the buffer as a base64 data URI, then the same model as .glb.
void BM_DecodeModel(benchmark::State& state, const char* path) {
    const fs::path root = Files().root;  // files are written before timing starts
    for (auto _ : state) {
        // A new cache in each iteration makes the load decode the file again; creating and
        // destroying the cache is part of the measured time.
        platform::AssetCache cache({root});
        auto model = cache.LoadModel(path);
        if (!model) state.SkipWithError(model.error.c_str());
        benchmark::DoNotOptimize(model.asset);
    }
}
BENCHMARK_CAPTURE(BM_DecodeModel, gltf_data_uri, "models/grid.gltf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeModel, glb, "models/grid.glb")->Unit(benchmark::kMillisecond);

// The largest generated models, as the gameplay scene loads them.
void BM_DecodeContentModel(benchmark::State& state, const char* path) {
    for (auto _ : state) {
        platform::AssetCache cache({WILDSCOPE_BUILD_CONTENT});
        auto model = cache.LoadModel(path);
        if (!model) return state.SkipWithError(model.error.c_str());
        benchmark::DoNotOptimize(model.asset);
    }
}
BENCHMARK_CAPTURE(BM_DecodeContentModel, trees, "models/terrain/trees.glb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeContentModel, groundbrush, "models/terrain/groundbrush.glb")->Unit(benchmark::kMillisecond);

void BM_DecodePng1024(benchmark::State& state) {
    const fs::path root = Files().root;  // files are written before timing starts
    for (auto _ : state) {
        platform::AssetCache cache({root});
        auto tex = cache.LoadTexture("textures/big.png");
        if (!tex) state.SkipWithError(tex.error.c_str());
        benchmark::DoNotOptimize(tex.asset);
    }
}
BENCHMARK(BM_DecodePng1024)->Unit(benchmark::kMillisecond);

void BM_CachedMeshLookup(benchmark::State& state) {
    platform::AssetCache cache({Files().root});
    // Fills the cache before timing, so the loop measures finding one named mesh of a model
    // already decoded.
    cache.LoadModel("models/grid.gltf");
    for (auto _ : state) {
        auto mesh = cache.LoadMesh("models/grid.gltf#Grid9");
        benchmark::DoNotOptimize(mesh.asset);
    }
}
BENCHMARK(BM_CachedMeshLookup);

}  // namespace

BENCHMARK_MAIN();
