/*
 * Turns the bytes of one glTF file, text or binary, into a ModelData in the game's coordinate
 * frame. Decode bounds the JSON nesting, lets tinygltf parse with file and image callbacks defined
 * here, then hands the parsed model to Builder, which checks and copies it part by part. Reader
 * sits between Builder and the raw buffers: an accessor becomes a bounds-checked View before its
 * elements are read. Images embedded in the file are collected in an ImageContext during parsing,
 * while external ones are fetched later through the caller's texture loader. The frame change
 * comes after building and the skins are attached to the meshes last, so that they receive
 * matrices already converted. Failures return false with one reason string, and the output may
 * then be partly filled.
 */
#include "platform/assets/GltfDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>
#include <vector>

#include <tiny_gltf.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vector_relational.hpp>

#include "platform/assets/AssetPath.h"
#include "platform/assets/ImageDecoder.h"
#include "platform/scene/JsonDepth.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// One line, no trailing separators: tinygltf joins its messages with newlines.
std::string OneLine(std::string text) {
    // Line breaks become semicolons first, so the trim that follows drops those left at the end:
    // "bad buffer\n" ends up as "bad buffer".
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ';';
    while (!text.empty() && (text.back() == ';' || text.back() == ' ')) text.pop_back();
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ';' && !out.empty() && out.back() == ';') continue;
        out += text[i];
        // The space makes joined messages readable: "a\nb" comes out as "a; b".
        if (text[i] == ';') out += ' ';
    }
    return out;
}

// Handed to the file callbacks as their user pointer. The root is stored lexically normalised,
// because FsRead compares it with normalised paths by text and not by looking at the disk.
struct FsContext {
    fs::path root;
};

// The error_code overload reports an unreadable path as absent instead of throwing through
// tinygltf.
bool FsFileExists(const std::string& absPath, void*) {
    std::error_code ec;
    return fs::is_regular_file(absPath, ec);
}

// Returns the path untouched, so characters such as "~" or "$" in a buffer URI stay literal parts
// of a file name.
std::string FsExpand(const std::string& path, void*) {
    return path;
}

// Goes by the extension alone, ignoring case, so "Bark.PNG" counts as an image. The cast to
// unsigned char is needed because std::tolower is undefined for negative char values.
bool IsImageName(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Reads an external buffer for tinygltf. Image files are turned down here without an error text;
// Builder::Materials later finds no decoded picture for them and goes by their URI instead.
bool FsRead(std::vector<unsigned char>* out, std::string* err, const std::string& absPath, void* user) {
    auto* ctx = static_cast<FsContext*>(user);
    // External images are loaded afterwards through the cache, so skip them here.
    if (IsImageName(absPath)) return false;
    fs::path p = fs::path(absPath).lexically_normal();
    // The relative path decides whether the file belongs to the content. With root "/content",
    // "/content/models/a.bin" gives "models/a.bin" and passes, while "/other/a.bin" gives
    // "../other/a.bin" and is refused by its first component. An empty result means the two paths
    // cannot be related at all, for example one absolute and one relative.
    fs::path rel = p.lexically_relative(ctx->root);
    if (rel.empty() || *rel.begin() == "..") {
        if (err) *err += "the file lies outside the content root\n";
        return false;
    }
    // A buffer file is bounded like any asset file.
    constexpr std::uintmax_t kMaxBufferBytes = std::uintmax_t(1) << 30;
    std::error_code ec;
    // On failure file_size returns the largest uintmax_t, which would look like an oversized file.
    // Testing ec as well lets a missing file fall through to the clearer "cannot open" message
    // below. The size must be asked first, since that call sets ec.
    if (fs::file_size(p, ec) > kMaxBufferBytes && !ec) {
        if (err) *err += "external file '" + rel.generic_string() + "' is larger than an asset may be\n";
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        if (err) *err += "cannot open external file '" + rel.generic_string() + "'\n";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Decoding only reads, so a request to write is answered with an error.
bool FsWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not allowed\n";
    return false;
}

// Pictures decoded while tinygltf parses, indexed by glTF image number. Slots may be null and the
// vector may be shorter than the file's image list, so readers must check both, as
// Builder::Materials does.
struct ImageContext {
    std::vector<std::shared_ptr<const TextureData>> decoded;
};

// Called by tinygltf with the encoded bytes of an image it has in memory. The pixels go to the
// ImageContext and not into tinygltf's own Image, so the resulting texture can be shared with the
// materials without another copy.
bool LoadEmbeddedImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                       const unsigned char* bytes, int size, void* user) {
    auto* ctx = static_cast<ImageContext*>(user);
    auto tex = std::make_shared<TextureData>();
    std::string reason;
    if (!ImageDecoder::DecodeRgba(bytes, static_cast<size_t>(size), tex.get(), &reason)) {
        if (err) *err += "image " + std::to_string(index) + ": " + reason + "\n";
        return false;
    }
    if (index >= 0) {
        // Images may arrive with gaps, since external ones are not decoded here. If image 2 is the
        // first to come, the vector grows to 3 and slots 0 and 1 stay null.
        if (ctx->decoded.size() <= static_cast<size_t>(index)) ctx->decoded.resize(index + 1);
        ctx->decoded[index] = std::move(tex);
    }
    return true;
}

// A checked view of an accessor's elements.
struct View {
    // Points into the buffers of the parsed tinygltf model and owns nothing, so a View must not
    // outlive that model.
    const std::uint8_t* base = nullptr;
    // Distance in bytes between the starts of neighbouring elements. It exceeds the element size
    // when attributes are interleaved.
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
};

// Resolves accessor numbers to Views. It keeps a reference to the model, which has to stay alive
// and unchanged as long as the Reader is used.
class Reader {
public:
    explicit Reader(const tinygltf::Model& m) : m_(m) {}

    // Follows accessor, buffer view and buffer, checking each index before using it, then checks
    // that the elements fit. The View is filled only on success; on failure the reason names the
    // accessor by the caller's label. Whether the element type suits its purpose is left to the
    // caller, because ReadComponent and ReadIndex trust componentType and components as given.
    bool Get(int index, const char* what, View* v, std::string* reason) const {
        auto fail = [&](const std::string& why) {
            *reason = std::string(what) + " accessor " + std::to_string(index) + ": " + why;
            return false;
        };
        if (index < 0 || static_cast<size_t>(index) >= m_.accessors.size())
            return fail("index out of range (the file has " + std::to_string(m_.accessors.size()) + ")");
        const tinygltf::Accessor& a = m_.accessors[index];
        if (a.sparse.isSparse) return fail("sparse accessors are not supported");
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m_.bufferViews.size())
            return fail("buffer view " + std::to_string(a.bufferView) + " out of range");
        const tinygltf::BufferView& bv = m_.bufferViews[a.bufferView];
        if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= m_.buffers.size())
            return fail("buffer " + std::to_string(bv.buffer) + " out of range");
        const tinygltf::Buffer& buf = m_.buffers[bv.buffer];
        int compSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        int comps = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        if (compSize <= 0 || comps <= 0) return fail("unknown component or element type");
        const std::uint64_t elem = std::uint64_t(compSize) * std::uint64_t(comps);
        // A stride of zero in glTF means tightly packed, so the element size takes its place:
        // float VEC3 gives 3 * 4 = 12 bytes.
        const std::uint64_t stride = bv.byteStride ? bv.byteStride : elem;
        if (stride < elem) return fail("byte stride smaller than an element");
        const std::uint64_t viewEnd = std::uint64_t(bv.byteOffset) + bv.byteLength;
        if (viewEnd > buf.data.size()) return fail("buffer view runs past the end of its buffer");
        const std::uint64_t count = a.count;
        // An empty accessor skips this test, because count - 1 would wrap round to a huge number.
        if (count > 0) {
            // End of the last element, which need not be followed by a full stride. Three float
            // VEC3 at stride 32 from offset 0 end at 32 * 2 + 12 = 76, so a view of 76 bytes is
            // enough though 3 * 32 is 96.
            const std::uint64_t last =
                std::uint64_t(bv.byteOffset) + a.byteOffset + stride * (count - 1) + elem;
            if (count > (std::uint64_t(1) << 32) || last > viewEnd)
                return fail("elements run past the end of their buffer view");
        }
        v->base = buf.data.data() + bv.byteOffset + a.byteOffset;
        v->stride = static_cast<size_t>(stride);
        v->count = static_cast<size_t>(count);
        v->componentType = a.componentType;
        v->components = comps;
        v->normalized = a.normalized;
        return true;
    }

private:
    const tinygltf::Model& m_;
};

// Reads component c of element i as a float, applying the glTF rules for normalised integers. No
// bounds are checked here: i must be below v.count and c below v.components. Values are fetched
// with memcpy because buffer data need not be aligned for their type.
float ReadComponent(const View& v, size_t i, int c) {
    const std::uint8_t* p = v.base + v.stride * i;
    switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p + c * 4, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
            float f = p[c];
            return v.normalized ? f / 255.0f : f;
        }
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            float f = static_cast<std::int8_t>(p[c]);
            // Signed types have one more negative value than positive ones: -128 / 127 is about
            // -1.008, so the result is clamped to -1. The short case below does the same for
            // -32768.
            return v.normalized ? std::max(f / 127.0f, -1.0f) : f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t s;
            std::memcpy(&s, p + c * 2, 2);
            return v.normalized ? s / 65535.0f : float(s);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t s;
            std::memcpy(&s, p + c * 2, 2);
            return v.normalized ? std::max(s / 32767.0f, -1.0f) : float(s);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t u;
            std::memcpy(&u, p + c * 4, 4);
            return float(u);
        }
        default:
            return 0.0f;
    }
}

// Reads an index as an integer and not through ReadComponent, since a float holds whole numbers
// exactly only up to 16777216 and larger vertex numbers would be rounded. Types other than byte
// and short are read as four bytes, so the caller must have checked the type first, as Primitive
// does.
std::uint32_t ReadIndex(const View& v, size_t i) {
    const std::uint8_t* p = v.base + v.stride * i;
    switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return p[0];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t s;
            std::memcpy(&s, p, 2);
            return s;
        }
        default: {
            std::uint32_t u;
            std::memcpy(&u, p, 4);
            return u;
        }
    }
}

// Appends `n` elements to `out`; components the accessor lacks keep those of `fill`. Tightly
// packed floats of the full width (what writers produce) are copied as they are.
template <class Vec>
void ReadVectors(const View& v, size_t n, Vec fill, std::vector<Vec>* out) {
    constexpr int width = Vec::length();
    const size_t base = out->size();
    // Growing with the fill value first means that the loop below only has to write the components
    // the accessor has. An RGB colour read into a vec4 filled with 1 therefore ends up with alpha
    // 1.
    out->resize(base + n, fill);
    if (v.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && v.components == width &&
        v.stride == sizeof(Vec)) {
        // The test for n keeps memcpy from being called with the possibly null pointers of empty
        // data.
        if (n) std::memcpy(out->data() + base, v.base, n * sizeof(Vec));
        return;
    }
    const int comps = std::min(v.components, width);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < comps; ++c) (*out)[base + i][c] = ReadComponent(v, i, c);
}

// Accepts what ReadComponent returns as a real quantity: floats, or integers flagged as
// normalised. Plain integers are refused, so a byte colour of 255 without the flag is not taken
// for a brightness of 255.
bool IsFloatLike(const View& v) {
    return v.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT || v.normalized;
}

// Copies a parsed tinygltf model into a ModelData, still in glTF's own frame. Entries are appended
// in file order, so the output should start empty: glTF indices for meshes, materials, skins and
// nodes are then used unchanged as positions in the output vectors. The model, the path and the
// output are held by reference or pointer and must outlive the Builder.
class Builder {
public:
    Builder(const tinygltf::Model& m, const std::string& path, ModelData* out)
        : m_(m), r_(m), path_(path), out_(out) {}

    // The order matters and the first failure stops the chain. SkinnedNodes compares the results
    // of Meshes, Skins and Nodes, and Clips needs the nodes with their names and parents to build
    // target paths.
    bool Build(const ImageContext& images, const GltfDecoder::TextureLoader& loadTexture,
               std::string* reason) {
        return Materials(images, loadTexture, reason) && Meshes(reason) && Skins(reason) && Nodes(reason) &&
               SkinnedNodes(reason) && Clips(reason);
    }

private:
    // Resolves the base colour texture by going from texture to image, then takes either the
    // picture decoded during parsing or the one found by its URI. A material without a texture is
    // fine, but one whose texture cannot be had fails the whole model.
    bool Materials(const ImageContext& images, const GltfDecoder::TextureLoader& loadTexture,
                   std::string* reason) {
        const std::string folder = AssetPath::Folder(path_);
        for (size_t i = 0; i < m_.materials.size(); ++i) {
            const tinygltf::Material& src = m_.materials[i];
            ModelData::Material mat;
            mat.name = src.name;
            const auto& f = src.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) mat.baseColor = glm::vec4(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
            int texIndex = src.pbrMetallicRoughness.baseColorTexture.index;
            if (texIndex >= 0) {
                auto fail = [&](const std::string& why) {
                    *reason = "material " + std::to_string(i) + " ('" + src.name + "'): " + why;
                    return false;
                };
                if (static_cast<size_t>(texIndex) >= m_.textures.size())
                    return fail("texture " + std::to_string(texIndex) + " out of range");
                int source = m_.textures[texIndex].source;
                if (source < 0 || static_cast<size_t>(source) >= m_.images.size())
                    return fail("image " + std::to_string(source) + " out of range");
                const tinygltf::Image& img = m_.images[source];
                // Embedded pictures are tried first. The size test comes before the access because
                // the decoded list may end before this image's number.
                if (static_cast<size_t>(source) < images.decoded.size() && images.decoded[source]) {
                    mat.baseColorTexture = images.decoded[source];
                } else if (!img.uri.empty()) {
                    std::string why;
                    // The URI is relative to the model's folder. For "models/deer.gltf",
                    // "../textures/fur.png" becomes "textures/fur.png", which is the form the
                    // texture loader expects.
                    auto rel = AssetPath::Join(folder, img.uri, &why);
                    if (!rel) return fail("image '" + img.uri + "': " + why);
                    AssetResult<TextureData> tex = loadTexture(*rel);
                    if (!tex) return fail(tex.error);
                    // Recorded only for external images; an embedded picture has no content path
                    // of its own, so the field keeps its default there.
                    mat.baseColorTexturePath = *rel;
                    mat.baseColorTexture = tex.asset;
                } else {
                    return fail("image " + std::to_string(source) + " has no data");
                }
            }
            out_->materials.push_back(std::move(mat));
        }
        return true;
    }

    // Merges the primitives of a glTF mesh into one MeshData with shared vertex arrays and a
    // submesh for each primitive. Index and submesh order follow the file.
    bool Meshes(std::string* reason) {
        out_->meshes.reserve(m_.meshes.size());
        for (size_t i = 0; i < m_.meshes.size(); ++i) {
            MeshData mesh;
            mesh.name = m_.meshes[i].name;
            for (size_t p = 0; p < m_.meshes[i].primitives.size(); ++p) {
                std::string why;
                if (!Primitive(m_.meshes[i].primitives[p], &mesh, &why)) {
                    *reason = "mesh " + std::to_string(i) + " ('" + mesh.name + "') primitive " +
                              std::to_string(p) + ": " + why;
                    return false;
                }
            }
            out_->meshes.push_back(std::move(mesh));  // bounds follow in the game's frame
        }
        return true;
    }

    // Appends one primitive to the mesh. The vertex arrays run in parallel, so each must grow by
    // the same n entries from the same base, with defaults where the file has no data. A failure
    // midway leaves the mesh uneven, which does no harm because Meshes then gives up and never
    // stores it.
    bool Primitive(const tinygltf::Primitive& prim, MeshData* mesh, std::string* reason) {
        int mode = prim.mode < 0 ? TINYGLTF_MODE_TRIANGLES : prim.mode;
        if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
            mode != TINYGLTF_MODE_TRIANGLE_FAN) {
            *reason = "only triangle primitives are supported (mode " + std::to_string(mode) + ")";
            return false;
        }
        if (prim.material >= 0 && static_cast<size_t>(prim.material) >= m_.materials.size()) {
            *reason = "material " + std::to_string(prim.material) + " out of range";
            return false;
        }
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) {
            *reason = "no POSITION attribute";
            return false;
        }
        View vp;
        if (!r_.Get(pos->second, "POSITION", &vp, reason)) return false;
        if (vp.components != 3 || vp.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
            *reason = "POSITION must be float VEC3";
            return false;
        }
        const size_t base = mesh->positions.size();
        const size_t n = vp.count;
        // Indices are 32-bit and count from the start of the merged mesh, so the total of the
        // vertices has to fit, not just this primitive's share.
        if (base + n > std::numeric_limits<std::uint32_t>::max()) {
            *reason = "too many vertices";
            return false;
        }

        // Looks up an optional attribute. A missing one is a success with *present false; the
        // false return is kept for data that exists but is unusable. Where four components are
        // wanted three will do, which admits RGB colours. The count must equal that of POSITION,
        // or the parallel arrays would drift apart.
        auto attribute = [&](const char* name, int comps, View* v, bool* present) {
            *present = false;
            auto it = prim.attributes.find(name);
            if (it == prim.attributes.end()) return true;
            if (!r_.Get(it->second, name, v, reason)) return false;
            bool compsOk = v->components == comps || (comps == 4 && v->components == 3);
            if (!compsOk || !IsFloatLike(*v) || v->count != n) {
                *reason = std::string(name) + " has the wrong type or count";
                return false;
            }
            *present = true;
            return true;
        };
        View vn, vt, vc;
        bool hasN, hasT, hasC;
        if (!attribute("NORMAL", 3, &vn, &hasN) || !attribute("TEXCOORD_0", 2, &vt, &hasT) ||
            !attribute("COLOR_0", 4, &vc, &hasC))
            return false;

        ReadVectors(vp, n, glm::vec3(0.0f), &mesh->positions);
        if (hasN)
            ReadVectors(vn, n, glm::vec3(0.0f), &mesh->normals);
        else
            mesh->normals.resize(base + n, glm::vec3(0.0f, 1.0f, 0.0f));
        if (hasT)
            ReadVectors(vt, n, glm::vec2(0.0f), &mesh->uvs);
        else
            mesh->uvs.resize(base + n, glm::vec2(0.0f));
        if (hasC)
            ReadVectors(vc, n, glm::vec4(1.0f), &mesh->colors);
        else
            mesh->colors.resize(base + n, glm::vec4(1.0f));

        // Needs base, the vertex count before this primitive, because the mesh's positions have
        // already grown by now.
        if (!Influences(prim, base, n, mesh, reason)) return false;

        // Corners numbered within this primitive. They are checked against n before base is added;
        // afterwards a bad index could point into another primitive's vertices and go unnoticed.
        std::vector<std::uint32_t> local;
        if (prim.indices >= 0) {
            View vi;
            if (!r_.Get(prim.indices, "index", &vi, reason)) return false;
            if (vi.components != 1 || (vi.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                       vi.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                       vi.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
                *reason = "indices must be unsigned integer scalars";
                return false;
            }
            local.resize(vi.count);
            for (size_t i = 0; i < vi.count; ++i) {
                local[i] = ReadIndex(vi, i);
                if (local[i] >= n) {
                    *reason = "index " + std::to_string(local[i]) + " out of range (" + std::to_string(n) +
                              " vertices)";
                    return false;
                }
            }
        } else {
            local.resize(n);
            // A primitive without indices uses its vertices in the order they are stored, which
            // lets the code below treat both forms alike.
            for (size_t i = 0; i < n; ++i) local[i] = static_cast<std::uint32_t>(i);
        }

        // A strip or fan of k corners yields k - 2 triangles, so three indices for each corner is
        // an upper bound.
        mesh->indices.reserve(mesh->indices.size() +
                              (mode == TINYGLTF_MODE_TRIANGLES ? local.size() : local.size() * 3));
        MeshData::SubMesh sub;
        sub.indexStart = static_cast<std::uint32_t>(mesh->indices.size());
        sub.materialIndex = prim.material;
        auto emit = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            mesh->indices.push_back(static_cast<std::uint32_t>(base) + a);
            mesh->indices.push_back(static_cast<std::uint32_t>(base) + b);
            mesh->indices.push_back(static_cast<std::uint32_t>(base) + c);
        };
        if (mode == TINYGLTF_MODE_TRIANGLES) {
            if (local.size() % 3 != 0) {
                *reason =
                    "triangle list index count " + std::to_string(local.size()) + " is not a multiple of 3";
                return false;
            }
            for (size_t i = 0; i + 2 < local.size(); i += 3) emit(local[i], local[i + 1], local[i + 2]);
        } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
            // Each corner after the second adds a triangle, and every other one has its first two
            // corners swapped to keep the winding. Corners 0 1 2 3 give (0,1,2) and (2,1,3).
            // Writing the test as i + 2 < size avoids the wrap that size - 2 would cause with
            // fewer than three corners.
            for (size_t i = 0; i + 2 < local.size(); ++i) {
                if (i % 2 == 0)
                    emit(local[i], local[i + 1], local[i + 2]);
                else
                    emit(local[i + 1], local[i], local[i + 2]);
            }
        } else {
            // Each triangle shares the first corner: 0 1 2 3 gives (0,1,2) and (0,2,3).
            for (size_t i = 1; i + 1 < local.size(); ++i) emit(local[0], local[i], local[i + 1]);
        }
        sub.indexCount = static_cast<std::uint32_t>(mesh->indices.size()) - sub.indexStart;
        mesh->submeshes.push_back(sub);
        return true;
    }

    // JOINTS_0 and WEIGHTS_0 come together; a primitive without them in a mesh with them follows
    // joint 0 alone. Weights are normalised, so a file's rounding never shrinks a vertex.
    bool Influences(const tinygltf::Primitive& prim, size_t base, size_t n, MeshData* mesh, std::string* reason) {
        auto j = prim.attributes.find("JOINTS_0");
        auto w = prim.attributes.find("WEIGHTS_0");
        if ((j == prim.attributes.end()) != (w == prim.attributes.end())) {
            *reason = "JOINTS_0 and WEIGHTS_0 must come together";
            return false;
        }
        if (j == prim.attributes.end()) {
            if (mesh->skinned()) {
                mesh->joints.resize(base + n, glm::u16vec4(0));
                mesh->weights.resize(base + n, glm::vec4(1, 0, 0, 0));
            }
            return true;
        }
        View vj, vw;
        if (!r_.Get(j->second, "JOINTS_0", &vj, reason) || !r_.Get(w->second, "WEIGHTS_0", &vw, reason)) return false;
        // A normalised accessor is refused because ReadComponent would divide the joint numbers by
        // 255 or 65535, and the cast back to an integer would turn nearly all of them into 0.
        if (vj.components != 4 || vj.normalized ||
            (vj.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
             vj.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) ||
            vj.count != n) {
            *reason = "JOINTS_0 must be unsigned byte or short VEC4, one per vertex";
            return false;
        }
        if (vw.components != 4 || !IsFloatLike(vw) || vw.count != n) {
            *reason = "WEIGHTS_0 must be float or normalised VEC4, one per vertex";
            return false;
        }
        // Catches up for earlier primitives that had no influences: their vertices get joint 0 at
        // full weight. When the arrays already hold base entries this changes nothing.
        mesh->joints.resize(base, glm::u16vec4(0));
        mesh->weights.resize(base, glm::vec4(1, 0, 0, 0));
        for (size_t i = 0; i < n; ++i) {
            glm::u16vec4 joint;
            glm::vec4 weight;
            for (int c = 0; c < 4; ++c) {
                joint[c] = static_cast<std::uint16_t>(ReadComponent(vj, i, c));
                weight[c] = ReadComponent(vw, i, c);
            }
            const float sum = weight.x + weight.y + weight.z + weight.w;
            // The sum is tested before it is used as a divisor. Negative weights need their own
            // test because they can hide in a good sum, as in 1.5 and -0.5. Weights of 2, 2, 0, 0
            // pass and are stored as 0.5, 0.5, 0, 0.
            if (!std::isfinite(sum) || sum <= 0.0f || glm::any(glm::lessThan(weight, glm::vec4(0.0f)))) {
                *reason = "WEIGHTS_0 of vertex " + std::to_string(i) + " are negative or sum to nothing";
                return false;
            }
            mesh->joints.push_back(joint);
            mesh->weights.push_back(weight / sum);
        }
        return true;
    }

    // Copies each skin's joint list as node indices, in file order, because the joint numbers
    // stored in vertices are positions in that list and not node numbers.
    bool Skins(std::string* reason) {
        for (size_t i = 0; i < m_.skins.size(); ++i) {
            const tinygltf::Skin& src = m_.skins[i];
            auto fail = [&](const std::string& why) {
                *reason = "skin " + std::to_string(i) + " ('" + src.name + "'): " + why;
                return false;
            };
            ModelData::Skin skin;
            skin.name = src.name;
            if (src.joints.empty()) return fail("no joints");
            for (int joint : src.joints) {
                if (joint < 0 || static_cast<size_t>(joint) >= m_.nodes.size())
                    return fail("joint " + std::to_string(joint) + " out of range");
                skin.joints.push_back(joint);
            }
            // Identity is the value glTF prescribes when a skin gives no inverse bind matrices, so
            // the array matches the joint list in length either way.
            skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1.0f));
            if (src.inverseBindMatrices >= 0) {
                View v;
                if (!r_.Get(src.inverseBindMatrices, "inverse bind matrix", &v, reason)) return false;
                if (v.components != 16 || v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
                    v.count < skin.joints.size())
                    return fail("inverse bind matrices must be one float MAT4 per joint");
                for (size_t k = 0; k < skin.joints.size(); ++k)
                    for (int c = 0; c < 16; ++c) {
                        const float f = ReadComponent(v, k, c);
                        if (!std::isfinite(f)) return fail("an inverse bind matrix is not finite");
                        // Both glTF and glm store matrices by column, so c / 4 is the column and c
                        // % 4 the row: number 13 lands in [3][1], the Y translation.
                        skin.inverseBindMatrices[k][c / 4][c % 4] = f;
                    }
            }
            out_->skins.push_back(std::move(skin));
        }
        return true;
    }

    // A node's skin must cover every joint its mesh names.
    bool SkinnedNodes(std::string* reason) {
        for (size_t i = 0; i < m_.nodes.size(); ++i) {
            const int s = m_.nodes[i].skin;
            if (s < 0) continue;
            auto fail = [&](const std::string& why) {
                *reason = "node " + std::to_string(i) + " ('" + m_.nodes[i].name + "'): " + why;
                return false;
            };
            if (static_cast<size_t>(s) >= out_->skins.size()) return fail("skin " + std::to_string(s) + " out of range");
            // Set here and not in Nodes, once the index is known to be valid. A node with a skin
            // but no mesh keeps its skin and has no vertices to check.
            out_->nodes[i].skin = s;
            const int mesh = out_->nodes[i].mesh;
            if (mesh < 0) continue;
            const size_t joints = out_->skins[s].joints.size();
            // All four joint numbers count, even those with zero weight, so that code indexing the
            // skin's joints by them stays within the list.
            for (const glm::u16vec4& j : out_->meshes[mesh].joints)
                for (int c = 0; c < 4; ++c)
                    if (j[c] >= joints)
                        return fail("mesh joint " + std::to_string(j[c]) + " beyond its skin's " +
                                    std::to_string(joints));
        }
        return true;
    }

    // Builds the node tree: local transforms, extras, links in both directions and the list of
    // top-level nodes. The vector gets its full size at the start because a node sets the parent
    // of its children, which may come later in the file.
    bool Nodes(std::string* reason) {
        const size_t count = m_.nodes.size();
        out_->nodes.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const tinygltf::Node& src = m_.nodes[i];
            ModelData::Node& node = out_->nodes[i];
            auto fail = [&](const std::string& why) {
                *reason = "node " + std::to_string(i) + " ('" + src.name + "'): " + why;
                return false;
            };
            node.name = src.name;
            if (src.mesh >= 0 && static_cast<size_t>(src.mesh) >= m_.meshes.size())
                return fail("mesh " + std::to_string(src.mesh) + " out of range");
            node.mesh = src.mesh;
            if (src.matrix.size() == 16) {
                glm::mat4 mat;
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r) mat[c][r] = float(src.matrix[c * 4 + r]);
                node.translation = glm::vec3(mat[3]);
                glm::vec3 cols[3] = {glm::vec3(mat[0]), glm::vec3(mat[1]), glm::vec3(mat[2])};
                node.scale = glm::vec3(glm::length(cols[0]), glm::length(cols[1]), glm::length(cols[2]));
                // A quaternion cannot express a mirroring, so a negative determinant is moved into
                // the sign of the X scale. For columns (2,0,0), (0,3,0), (0,0,-4) the lengths are
                // 2, 3, 4 and the determinant is -24; the scale becomes (-2,3,4) and what remains
                // is a half turn about Y.
                if (glm::dot(glm::cross(cols[0], cols[1]), cols[2]) < 0.0f) node.scale.x = -node.scale.x;
                // Must come before the division below, which would otherwise fill the rotation
                // with infinities or NaN.
                if (node.scale.x == 0.0f || node.scale.y == 0.0f || node.scale.z == 0.0f)
                    return fail("matrix has a zero scale");
                node.rotation = glm::normalize(glm::quat_cast(
                    glm::mat3(cols[0] / node.scale.x, cols[1] / node.scale.y, cols[2] / node.scale.z)));
            } else if (!src.matrix.empty()) {
                return fail("matrix must have 16 numbers");
            } else {
                if (src.translation.size() == 3)
                    node.translation = glm::vec3(float(src.translation[0]), float(src.translation[1]),
                                                 float(src.translation[2]));
                else if (!src.translation.empty())
                    return fail("translation must have 3 numbers");
                if (src.rotation.size() == 4)  // glTF stores x, y, z, w
                    node.rotation = glm::normalize(glm::quat(float(src.rotation[3]), float(src.rotation[0]),
                                                             float(src.rotation[1]), float(src.rotation[2])));
                else if (!src.rotation.empty())
                    return fail("rotation must have 4 numbers");
                if (src.scale.size() == 3)
                    node.scale = glm::vec3(float(src.scale[0]), float(src.scale[1]), float(src.scale[2]));
                else if (!src.scale.empty())
                    return fail("scale must have 3 numbers");
            }
            if (!src.extras_json_string.empty()) {
                // Parsed without exceptions, so bad JSON gives a discarded value that is tested
                // next. The text is there only because Decode asks tinygltf to keep the original
                // JSON of extras.
                node.extras = nlohmann::json::parse(src.extras_json_string, nullptr, false);
                if (node.extras.is_discarded()) return fail("extras are not valid JSON");
            }
            for (int child : src.children) {
                if (child < 0 || static_cast<size_t>(child) >= count)
                    return fail("child " + std::to_string(child) + " out of range");
                // A parent that is already set means another node, or this one through a repeated
                // entry, has claimed the child. The self test is separate because a node naming
                // itself has no parent yet at that moment.
                if (out_->nodes[child].parent >= 0 || static_cast<size_t>(child) == i)
                    return fail("node " + std::to_string(child) + " has more than one parent");
                out_->nodes[child].parent = static_cast<int>(i);
                node.children.push_back(child);
            }
        }
        // One parent each, so a loop shows as a parent chain longer than the node count.
        for (size_t i = 0; i < count; ++i) {
            int n = static_cast<int>(i);
            // A chain without a loop visits at most count nodes and then reaches -1. With two
            // nodes that are each other's parent the walk never ends by itself and is stopped at
            // step 3. Later code such as AttachSkins climbs the parents and relies on this check.
            for (size_t steps = 0; n >= 0; ++steps) {
                if (steps > count) {
                    *reason = "node " + std::to_string(i) + " is part of a parent loop";
                    return false;
                }
                n = out_->nodes[n].parent;
            }
        }
        if (!m_.scenes.empty()) {
            // Only one scene supplies the top-level nodes: the default one, or the first if none
            // is named. Nodes outside it remain in the node list without being added to the roots.
            int s = m_.defaultScene >= 0 ? m_.defaultScene : 0;
            if (static_cast<size_t>(s) >= m_.scenes.size()) {
                *reason = "default scene " + std::to_string(s) + " out of range";
                return false;
            }
            for (int n : m_.scenes[s].nodes) {
                if (n < 0 || static_cast<size_t>(n) >= count) {
                    *reason = "scene node " + std::to_string(n) + " out of range";
                    return false;
                }
                // Depends on the parent links made above. A child listed as a root would otherwise
                // be reached twice, once directly and once through its parent.
                if (out_->nodes[n].parent >= 0) {
                    *reason = "scene node " + std::to_string(n) + " is not a top-level node";
                    return false;
                }
                out_->roots.push_back(n);
            }
        }
        // Without a scene (or with an empty one) every parentless node is top-level.
        if (out_->roots.empty()) {
            for (size_t i = 0; i < count; ++i)
                if (out_->nodes[i].parent < 0) out_->roots.push_back(static_cast<int>(i));
        }
        return true;
    }

    // Converts each animation into a clip, even when none of its channels are kept, so clip
    // numbers match the animation numbers in the file.
    bool Clips(std::string* reason) {
        for (size_t a = 0; a < m_.animations.size(); ++a) {
            const tinygltf::Animation& src = m_.animations[a];
            AnimationClipData clip;
            clip.name = src.name;
            for (size_t c = 0; c < src.channels.size(); ++c) {
                std::string why;
                AnimationClipData::Channel ch;
                bool skip = false;
                if (!Channel(src, src.channels[c], &ch, &skip, &why)) {
                    *reason = "animation " + std::to_string(a) + " ('" + src.name + "') channel " +
                              std::to_string(c) + ": " + why;
                    return false;
                }
                if (skip) continue;
                // Key times never decrease, as Channel checks, so the last one is the channel's
                // largest and the clip lasts as long as its longest channel.
                if (!ch.times.empty()) clip.length = std::max(clip.length, ch.times.back());
                clip.channels.push_back(std::move(ch));
            }
            out_->clips.push_back(std::move(clip));
        }
        return true;
    }

    // Reads one animated property of one node. Times and values are stored in step, with the
    // values in rotations or in vectors depending on the property. With *skip set the function
    // returns true, and the caller drops the channel without treating it as an error.
    bool Channel(const tinygltf::Animation& anim, const tinygltf::AnimationChannel& src,
                 AnimationClipData::Channel* ch, bool* skip, std::string* reason) {
        using P = AnimationClipData::Property;
        if (src.target_path == "translation")
            ch->property = P::Translation;
        else if (src.target_path == "rotation")
            ch->property = P::Rotation;
        else if (src.target_path == "scale")
            ch->property = P::Scale;
        else {
            *skip = true;  // morph weights: no use in the game
            return true;
        }
        if (src.target_node < 0 || static_cast<size_t>(src.target_node) >= out_->nodes.size()) {
            *reason = "target node " + std::to_string(src.target_node) + " out of range";
            return false;
        }
        ch->node = src.target_node;
        // The path is built from the finished node tree, so Nodes has to run before this.
        ch->targetPath = out_->NodePath(src.target_node);
        if (src.sampler < 0 || static_cast<size_t>(src.sampler) >= anim.samplers.size()) {
            *reason = "sampler " + std::to_string(src.sampler) + " out of range";
            return false;
        }
        const tinygltf::AnimationSampler& s = anim.samplers[src.sampler];
        bool cubic = false;
        if (s.interpolation == "STEP")
            ch->interpolation = AnimationClipData::Interpolation::Step;
        else if (s.interpolation == "CUBICSPLINE")
            cubic = true;  // kept as linear through the keyframe values; tangents are dropped
        else
            ch->interpolation = AnimationClipData::Interpolation::Linear;

        View vin, vout;
        if (!r_.Get(s.input, "key time", &vin, reason) || !r_.Get(s.output, "key value", &vout, reason))
            return false;
        if (vin.components != 1 || vin.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
            *reason = "key times must be float scalars";
            return false;
        }
        const int comps = ch->property == P::Rotation ? 4 : 3;
        if (vout.components != comps || !IsFloatLike(vout)) {
            *reason = "key values have the wrong type";
            return false;
        }
        const size_t keys = vin.count;
        // A cubic spline stores three elements for each key: incoming tangent, value, outgoing
        // tangent. Four keys therefore need 12 elements, and the value of key 2 is element 2 * 3 +
        // 1 = 7.
        const size_t per = cubic ? 3 : 1;
        if (vout.count != keys * per) {
            *reason = "key value count " + std::to_string(vout.count) + " does not match " +
                      std::to_string(keys) + " key times";
            return false;
        }
        ch->times.resize(keys);
        for (size_t k = 0; k < keys; ++k) {
            float t = ReadComponent(vin, k, 0);
            // Equal neighbouring times are allowed, which is how a file can express a jump. The
            // NaN test has to be explicit because a comparison with NaN is false and would let it
            // through.
            if (!std::isfinite(t) || (k > 0 && t < ch->times[k - 1])) {
                *reason = "key times must be finite and non-decreasing";
                return false;
            }
            ch->times[k] = t;
            const size_t e = k * per + (cubic ? 1 : 0);
            if (comps == 4) {
                glm::quat q(ReadComponent(vout, e, 3), ReadComponent(vout, e, 0), ReadComponent(vout, e, 1),
                            ReadComponent(vout, e, 2));
                float len = glm::length(q);
                // Normalising makes up for rounding in integer-encoded rotations. A quaternion of
                // length zero has no direction, so identity stands in for it instead of a division
                // by zero.
                ch->rotations.push_back(len > 0.0f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            } else {
                ch->vectors.emplace_back(ReadComponent(vout, e, 0), ReadComponent(vout, e, 1),
                                         ReadComponent(vout, e, 2));
            }
        }
        return true;
    }

    const tinygltf::Model& m_;
    Reader r_;
    const std::string& path_;
    ModelData* out_;
};

}  // namespace

// Decodes one file whose bytes the caller has already read. The path is content-relative and gives
// the folder against which images and buffers are resolved; root is the content root that holds
// it. The output should be a fresh ModelData, since Builder appends to it.
bool GltfDecoder::Decode(const std::uint8_t* data, size_t size, const std::string& path, const fs::path& root,
                         const TextureLoader& loadTexture, ModelData* out, std::string* reason) {
    if (size == 0) {
        *reason = "glTF file is empty";
        return false;
    }
    // The size is passed to tinygltf as an unsigned int, so a larger one would be cut off by the
    // casts below.
    if (size > std::numeric_limits<unsigned int>::max()) {
        *reason = "glTF file is too large";
        return false;
    }
    // tinygltf reads "extras" recursively: bound the nesting before it sees the JSON.
    std::string_view jsonText(reinterpret_cast<const char*>(data), size);
    if (size >= 20 && std::memcmp(data, "glTF", 4) == 0) {
        // In a binary file the header takes 12 bytes, followed by the first chunk's length at byte
        // 12, its type at 16 and the JSON itself from byte 20. The length is little-endian and
        // comes from the file, so it is limited to what is there: a claim of 1000 in a 500-byte
        // file gives 480.
        std::uint32_t chunk = std::uint32_t(data[12]) | (std::uint32_t(data[13]) << 8) |
                              (std::uint32_t(data[14]) << 16) | (std::uint32_t(data[15]) << 24);
        jsonText = jsonText.substr(20, std::min<size_t>(chunk, size - 20));
    }
    if (size_t at = 0; !JsonDepth::Within(jsonText, kMaxNestingDepth, at)) {
        *reason = "glTF JSON nests deeper than " + std::to_string(kMaxNestingDepth) + " levels (at byte " +
                  std::to_string(at) + " of the JSON)";
        return false;
    }
    tinygltf::TinyGLTF loader;
    // This context and the image context below are passed by address and must stay alive until the
    // load call has returned.
    FsContext fsCtx{root.lexically_normal()};
    loader.SetFsCallbacks(tinygltf::FsCallbacks{FsFileExists, FsExpand, FsRead, FsWrite, &fsCtx});
    ImageContext images;
    loader.SetImageLoader(LoadEmbeddedImage, &images);
    loader.SetStoreOriginalJSONForExtrasAndExtensions(true);

    tinygltf::Model model;
    std::string err, warn;
    // Normalised like the root in fsCtx, since FsRead relates the two by comparing their
    // components.
    const std::string baseDir = (root / AssetPath::Folder(path)).lexically_normal().string();
    bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    bool ok =
        binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, data, static_cast<unsigned>(size), baseDir)
               : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(data),
                                            static_cast<unsigned>(size), baseDir);
    if (!ok) {
        *reason = err.empty() ? "not a valid glTF file" : OneLine(err);
        return false;
    }
    Builder builder(model, path, out);
    if (!builder.Build(images, loadTexture, reason)) return false;
    // Has to precede AttachSkins, which copies the inverse bind matrices into the meshes; the
    // other way round the meshes would keep them in glTF's frame.
    ToGameFrame(*out);
    AttachSkins(*out);
    return true;
}

// Each skinned mesh carries its skin, so a renderer holding only the mesh finds its bones.
void GltfDecoder::AttachSkins(ModelData& model) {
    for (const ModelData::Node& node : model.nodes) {
        if (node.mesh < 0 || node.skin < 0) continue;
        MeshData& mesh = model.meshes[static_cast<size_t>(node.mesh)];
        const ModelData::Skin& skin = model.skins[static_cast<size_t>(node.skin)];
        mesh.inverseBindMatrices = skin.inverseBindMatrices;
        mesh.jointPaths.clear();
        for (int joint : skin.joints) {
            int top = joint;
            // Climbs to the top-level ancestor of the joint. The guard limits the climb to the
            // number of nodes.
            for (size_t guard = 0; model.nodes[static_cast<size_t>(top)].parent >= 0 && guard < model.nodes.size(); ++guard)
                top = model.nodes[static_cast<size_t>(top)].parent;
            const std::string path = model.NodePath(joint);
            const size_t cut = model.nodes[static_cast<size_t>(top)].name.size();
            // Removes the top node's name and the separator after it, so the path starts below the
            // model's top node: under "Deer", "Deer/Hips/Head" is cut at 4 and leaves "Hips/Head".
            // A joint that is itself the top node gets an empty path. The entries stay in the
            // order of the skin's joints, matching the inverse bind matrices.
            mesh.jointPaths.push_back(path.size() > cut ? path.substr(cut + 1) : std::string());
        }
    }
}

// glTF is right-handed; the game is left-handed with +Z forward. Mirroring X (and so the
// winding of every triangle) maps one onto the other; rotations keep their X component and
// turn the other two round.
void GltfDecoder::ToGameFrame(ModelData& model) {
    auto mirror = [](glm::quat q) { return glm::quat(q.w, q.x, -q.y, -q.z); };
    for (auto& mesh : model.meshes) {
        for (auto& p : mesh.positions) p.x = -p.x;
        for (auto& n : mesh.normals) n.x = -n.x;
        // Mirroring turns each triangle inside out, and swapping two corners turns it back: 0 1 2
        // becomes 0 2 1. This relies on the index list being plain triangles, which Primitive
        // ensures for strips and fans too.
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
        // Follows the change of the positions, because bounds taken earlier would describe the
        // unmirrored mesh.
        mesh.ComputeBounds();
    }
    for (auto& node : model.nodes) {
        node.translation.x = -node.translation.x;
        node.rotation = mirror(node.rotation);
    }
    // A matrix mirrored on both sides: the same map, seen in the other frame.
    const glm::mat4 flipX(glm::vec4(-1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
    for (auto& skin : model.skins)
        for (auto& m : skin.inverseBindMatrices) m = flipX * m * flipX;
    for (auto& clip : model.clips) {
        // Keys replace the node's local transform, so they need the same change as the nodes
        // above, or an animated node would jump to the mirrored place.
        for (auto& ch : clip.channels) {
            if (ch.property == AnimationClipData::Property::Translation)
                for (auto& v : ch.vectors) v.x = -v.x;
            else if (ch.property == AnimationClipData::Property::Rotation)
                for (auto& q : ch.rotations) q = mirror(q);
        }
    }
}

}  // namespace platform
