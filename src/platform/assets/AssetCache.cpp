/*
 * Turns asset paths into shared read-only assets and keeps each decoded result under its kind and
 * normalized path. The public loaders add only logging to the quiet ones, which do the work and
 * call each other for nested assets, so an inner failure travels up as text. At the centre, the
 * first caller for a key decodes outside the lock while later callers wait on its future. Failures
 * leave the map, so the next call tries again. One mutex guards the map, the counters and each
 * entry's bookkeeping.
 */
#include "platform/assets/AssetCache.h"

#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetPath.h"
#include "platform/assets/GltfDecoder.h"
#include "platform/assets/ImageDecoder.h"
#include "platform/assets/SoundDecoder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Refuses files that no game asset comes near, before reading them whole.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(1) << 30;

// One overload per asset type, chosen by the type GetOrLoad is instantiated with, so a new cached
// type needs its own here. The result only feeds the byte count in Stats.
size_t ByteSize(const ModelData& m) {
    return m.ByteSize();
}
size_t ByteSize(const TextureData& t) {
    return t.ByteSize();
}
size_t ByteSize(const CubemapData&) {
    return 0;
}  // faces are cached on their own
// The texture a sprite points to has its own cache entry and is counted there.
size_t ByteSize(const SpriteData&) {
    return 0;
}
size_t ByteSize(const SoundClipData& s) {
    return s.ByteSize();
}
// Textures and cubemaps are entries of their own; the material's small maps are left out of the
// count.
size_t ByteSize(const MaterialData&) {
    return 0;
}
size_t ByteSize(const FontData& f) {
    return f.bytes.size();
}

// Error text goes to logs and UI: one line, printable, valid UTF-8, bounded.
// Decoders can echo bytes of a damaged file, so clean it here once.
std::string CleanLine(const std::string& in) {
    constexpr size_t kMaxLength = 400;
    std::string out;
    // The limit is tested before each character and characters are kept whole, so a 4-byte one
    // that starts at 399 bytes brings the text to 403 before the dots are added.
    for (size_t i = 0; i < in.size() && out.size() < kMaxLength;) {
        const auto c = static_cast<unsigned char>(in[i]);
        // The top bits of the first byte give the length of the character: 0xC3 shifted right by 5
        // is 6, so two bytes. A byte that cannot start a character, such as 0xA9, gives 0 and is
        // replaced.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool valid = len > 0 && i + len <= in.size();
        for (size_t k = 1; valid && k < len; ++k) valid = (static_cast<unsigned char>(in[i + k]) >> 6) == 0x2;
        if (!valid) {
            out += '?';
            // Skips just the one bad byte, so readable text right after it is kept.
            ++i;
        } else if (len == 1 && (c < 0x20 || c == 0x7F)) {
            out += c == '\n' ? ' ' : '?';
            ++i;
        } else {
            out.append(in, i, len);
            i += len;
        }
    }
    if (out.size() >= kMaxLength) out += "...";
    return out;
}

// Passes the result through so that it can wrap a return value. The error goes in as an argument
// and not as the format string, because braces in a file name or decoder message would otherwise
// be read as placeholders.
template <class T>
AssetResult<T> Logged(AssetResult<T> result) {
    if (!result) spdlog::error("{}", result.error);
    return result;
}

// Looks only at the first four bytes and a minimum length; the tables of the font are not
// examined. memcmp is needed because one signature contains zero bytes, at which a string
// comparison would stop.
bool IsFont(const std::vector<std::uint8_t>& b) {
    if (b.size() < 12) return false;
    static const char* kMagic[] = {"\x00\x01\x00\x00", "OTTO", "true", "ttcf", "wOFF", "wOF2"};
    for (const char* m : kMagic)
        if (std::memcmp(b.data(), m, 4) == 0) return true;
    return false;
}

// Alpha is optional and defaults to 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1). The output is
// written only when every component is a number.
bool ReadColor(const nlohmann::json& v, glm::vec4* out) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        c[i] = v[i].get<float>();
    }
    *out = glm::vec4(c[0], c[1], c[2], c[3]);
    return true;
}

}  // namespace

AssetCache::AssetCache(std::vector<fs::path> roots) : roots_(std::move(roots)) {}

// Finds a file without reading it. Roots are tried in order, so a file in an earlier root hides
// one of the same path in a later root. A root that cannot be queried is passed over like one that
// lacks the file.
std::optional<fs::path> AssetCache::Resolve(std::string_view path, std::string* reason) const {
    std::string why;
    auto rel = AssetPath::Normalize(path, &why);
    if (!rel) {
        if (reason) *reason = why;
        return std::nullopt;
    }
    for (const fs::path& root : roots_) {
        std::error_code ec;
        fs::path p = root / *rel;
        if (fs::is_regular_file(p, ec)) return p;
    }
    if (reason) *reason = "file not found in the content roots";
    return std::nullopt;
}

// Expects a path that is already normalized and a non-null reason; root may be null. The first
// root that has the file decides the outcome: if it cannot be read there, later roots are not
// tried.
bool AssetCache::ReadResolved(const std::string& normalized, std::vector<std::uint8_t>* bytes, fs::path* root,
                              std::string* reason) const {
    for (const fs::path& r : roots_) {
        std::error_code ec;
        fs::path p = r / normalized;
        if (!fs::is_regular_file(p, ec)) continue;
        std::uintmax_t size = fs::file_size(p, ec);
        if (ec) {
            *reason = "cannot read the file (" + ec.message() + ")";
            return false;
        }
        if (size > kMaxFileBytes) {
            *reason = "file is too large (" + std::to_string(size) + " bytes)";
            return false;
        }
        std::ifstream in(p, std::ios::binary);
        if (!in) {
            *reason = "cannot open the file";
            return false;
        }
        bytes->resize(static_cast<size_t>(size));
        // An empty file counts as read and gives an empty buffer, leaving the verdict to the
        // decoder. A file that shrank after its size was taken fails here, since fewer bytes
        // arrive than were asked for.
        if (size > 0 &&
            !in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size))) {
            *reason = "cannot read the file";
            return false;
        }
        if (root) *root = r;
        return true;
    }
    *reason = "file not found in the content roots";
    return false;
}

// Reads raw bytes past the cache, so each call goes to disk. When normalization fails, the read is
// skipped and its reason is the one reported.
bool AssetCache::ReadFile(std::string_view path, std::vector<std::uint8_t>* bytes, std::string* error) const {
    std::string reason;
    auto rel = AssetPath::Normalize(path, &reason);
    if (rel && ReadResolved(*rel, bytes, nullptr, &reason)) return true;
    if (error) *error = std::string(path) + ": " + reason;
    return false;
}

// Restores the type that was erased for storage in the shared map. The cast holds only because
// each Kind is always loaded as the same T, a rule any new Kind has to keep.
template <class T>
static AssetResult<T> FromErased(const std::shared_ptr<const void>& asset, const std::string& error) {
    if (!asset) return AssetResult<T>::Fail(error);
    return AssetResult<T>{std::static_pointer_cast<const T>(asset), {}};
}

// Returns the cached asset, joins a decode in progress or does the decode itself. The lock is not
// held while decoding, which lets a material or model load its textures through this same
// function. A decoder must never ask, directly or through others, for the key it is producing: it
// would wait on itself forever.
template <class T, class Decode>
AssetResult<T> AssetCache::GetOrLoad(Kind kind, std::string_view path, Decode&& decode) {
    std::string reason;
    auto rel = AssetPath::Normalize(path, &reason);
    if (!rel) return AssetResult<T>::Fail(CleanLine(std::string(path) + ": " + reason));

    // The kind is part of the key, so one image loaded as a texture, a sprite and a heightmap
    // takes three entries.
    Key key{kind, *rel};
    std::promise<Erased> promise;
    std::shared_ptr<Entry> entry;
    bool owner = false;
    {
        // Lookup and insertion happen under one lock, so only one of several simultaneous callers
        // becomes the owner and decodes.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = entries_.find(key);
        if (it != entries_.end()) {
            // Joining a load in progress also counts as a hit, even if that load fails later.
            ++hits_;
            if (it->second->ready) {
                // Copied under the lock, so a concurrent release cannot free it first.
                const Erased& done = it->second->future.get();
                return FromErased<T>(done.asset, done.error);
            }
            entry = it->second;
            // Marks the entry as in use until this thread has its own pointer to the asset.
            // Without it, a release between the end of the decode and that copy could drop the
            // entry.
            ++entry->waiters;
        } else {
            entry = std::make_shared<Entry>();
            entry->future = promise.get_future().share();
            entries_.emplace(key, entry);
            owner = true;
        }
    }

    if (!owner) {
        // Another thread is decoding this asset; share its result.
        const Erased& done = entry->future.get();
        AssetResult<T> result = FromErased<T>(done.asset, done.error);
        std::lock_guard<std::mutex> lock(mutex_);
        // Lowered only after the result holds its own reference, so the asset is protected by one
        // or the other throughout.
        --entry->waiters;
        return result;
    }

    Erased result;
    size_t bytes = 0;
    // An exception such as bad_alloc becomes an ordinary failure. If it escaped, the entry would
    // stay in the map unfinished and the waiting threads would get a broken promise in place of an
    // error text.
    try {
        auto asset = std::make_shared<T>();
        // The asset is published only when the decoder returns true, so decoders may leave a
        // half-filled one behind when they fail.
        if (decode(*rel, asset.get(), &reason)) {
            bytes = ByteSize(*asset);
            result.asset = std::move(asset);
        } else {
            result.error = CleanLine(*rel + ": " + reason);
        }
    } catch (const std::exception& e) {
        result.error = CleanLine(*rel + ": " + e.what());
    }
    // The owner's own reference is taken first, because the next line moves the result into the
    // promise.
    AssetResult<T> mine = FromErased<T>(result.asset, result.error);
    // Must come before the ready flag: callers that see the flag call get() while holding the lock
    // and rely on it not blocking.
    promise.set_value(std::move(result));
    std::lock_guard<std::mutex> lock(mutex_);
    if (mine) {
        entry->ready = true;
        entry->bytes = bytes;
        ++decodes_;
    } else {
        entries_.erase(key);  // not cached: the file may be fixed or generated later
        ++failures_;
    }
    return mine;
}

// Takes whole files only. The mesh and clip loaders cut off the part after '#' before calling, so
// every address into one file shares a single decoded model.
AssetResult<ModelData> AssetCache::LoadModelQuiet(std::string_view path) {
    if (path.find('#') != std::string_view::npos)
        return AssetResult<ModelData>::Fail(std::string(path) +
                                            ": a model is loaded by its file; '#' names a mesh or clip");
    return GetOrLoad<ModelData>(
        Kind::Model, path, [this](const std::string& rel, ModelData* out, std::string* why) {
            std::vector<std::uint8_t> bytes;
            fs::path root;
            if (!ReadResolved(rel, &bytes, &root, why)) return false;
            // Textures go through the cache as well, so models that use the same image share it.
            // The quiet loader leaves the logging to the outermost call.
            auto loadTexture = [this](const std::string& p) { return LoadTextureQuiet(p, Kind::Texture); };
            return GltfDecoder::Decode(bytes.data(), bytes.size(), rel, root, loadTexture, out, why);
        });
}

// Loads the whole model and returns a pointer into it; meshes have no cache entries of their own.
// Without a '#' part the file must hold exactly one mesh, because any other choice would be a
// guess.
AssetResult<MeshData> AssetCache::LoadMeshQuiet(std::string_view address) {
    std::string file, fragment;
    AssetPath::Split(address, &file, &fragment);
    AssetResult<ModelData> model = LoadModelQuiet(file);
    if (!model) return AssetResult<MeshData>::Fail(model.error);
    const ModelData& m = *model;
    int index = -1;
    if (fragment.empty()) {
        if (m.meshes.size() != 1)
            return AssetResult<MeshData>::Fail(std::string(address) + ": the file has " +
                                               std::to_string(m.meshes.size()) +
                                               " meshes; name one after '#'");
        index = 0;
    } else {
        index = m.FindMesh(fragment);
        // A mesh name wins over a node name. If only a node matches, its mesh is used, and a node
        // whose mesh index is negative ends in the same error as an unknown name.
        if (index < 0) {
            int node = m.FindNode(fragment);
            if (node >= 0) index = m.nodes[node].mesh;
        }
        if (index < 0) {
            std::string names;
            // Lists the names that do exist, so a misspelt address can be corrected from the
            // message alone.
            for (const MeshData& mesh : m.meshes) names += (names.empty() ? "" : ", ") + mesh.name;
            return AssetResult<MeshData>::Fail(std::string(address) + ": no mesh named '" + fragment +
                                               "' (meshes: " + names + ")");
        }
    }
    return AssetResult<MeshData>{MeshOf(model.asset, index), {}};
}

// Works like the mesh loader, with the same rule for a missing '#' part, but accepts clip names
// only.
AssetResult<AnimationClipData> AssetCache::LoadClipQuiet(std::string_view address) {
    std::string file, fragment;
    AssetPath::Split(address, &file, &fragment);
    AssetResult<ModelData> model = LoadModelQuiet(file);
    if (!model) return AssetResult<AnimationClipData>::Fail(model.error);
    const ModelData& m = *model;
    int index = -1;
    if (fragment.empty()) {
        if (m.clips.size() != 1)
            return AssetResult<AnimationClipData>::Fail(std::string(address) + ": the file has " +
                                                        std::to_string(m.clips.size()) +
                                                        " clips; name one after '#'");
        index = 0;
    } else {
        index = m.FindClip(fragment);
        if (index < 0)
            return AssetResult<AnimationClipData>::Fail(std::string(address) + ": no clip named '" +
                                                        fragment + "'");
    }
    return AssetResult<AnimationClipData>{ClipOf(model.asset, index), {}};
}

// The kind selects both the decoder and the cache slot: 16-bit gray for heightmaps, RGBA
// otherwise.
AssetResult<TextureData> AssetCache::LoadTextureQuiet(std::string_view path, Kind kind) {
    const bool gray = kind == Kind::Heightmap;
    return GetOrLoad<TextureData>(
        kind, path, [this, gray](const std::string& rel, TextureData* out, std::string* why) {
            std::vector<std::uint8_t> bytes;
            if (!ReadResolved(rel, &bytes, nullptr, why)) return false;
            // Read when the image is decoded and not part of the key, so a cached texture keeps
            // the setting it was decoded with.
            const bool colourPixels = AssetCache::colourPixels;
            return gray ? ImageDecoder::DecodeGray16(bytes.data(), bytes.size(), out, why)
                        : ImageDecoder::DecodeRgba(bytes.data(), bytes.size(), out, why, colourPixels);
        });
}

// The path names a folder holding six PNG files. The order of the names is the index order in
// faces: px is 0 and nz is 5. Each face is a cached texture that the cubemap keeps alive, so one
// missing face fails the whole cubemap.
AssetResult<CubemapData> AssetCache::LoadCubemapQuiet(std::string_view folder) {
    return GetOrLoad<CubemapData>(
        Kind::Cubemap, folder, [this](const std::string& rel, CubemapData* out, std::string* why) {
            static const char* kFaces[6] = {"px", "nx", "py", "ny", "pz", "nz"};
            for (int f = 0; f < 6; ++f) {
                AssetResult<TextureData> face =
                    LoadTextureQuiet(rel + "/" + kFaces[f] + ".png", Kind::Texture);
                if (!face) {
                    *why = std::string("face ") + kFaces[f] + ": " + face.error;
                    return false;
                }
                // The first face sets the size and is checked only for being square. If it is
                // 512x512, a later face of 256x256 is refused.
                if (face->width != face->height || (f > 0 && face->width != out->size)) {
                    *why = std::string("face ") + kFaces[f] + " is " + std::to_string(face->width) + "x" +
                           std::to_string(face->height) + "; faces must be square and of one size";
                    return false;
                }
                out->size = face->width;
                out->faces[f] = face.asset;
            }
            return true;
        });
}

AssetResult<SpriteData> AssetCache::LoadSpriteQuiet(std::string_view path) {
    return GetOrLoad<SpriteData>(Kind::Sprite, path,
                                 [this](const std::string& rel, SpriteData* out, std::string* why) {
                                     AssetResult<TextureData> tex = LoadTextureQuiet(rel, Kind::Texture);
                                     if (!tex) {
                                         // The texture error already names this file; drop the repeated
                                         // prefix.
                                         *why = tex.error.substr(std::min(tex.error.size(), rel.size() + 2));
                                         return false;
                                     }
                                     // Covers the whole image in pixels, with the pivot in the
                                     // middle: a 64x32 texture gives the rectangle (0, 0, 64, 32).
                                     out->texture = tex.asset;
                                     out->rect = glm::vec4(0.0f, 0.0f, float(tex->width), float(tex->height));
                                     out->pivot = glm::vec2(0.5f);
                                     return true;
                                 });
}

AssetResult<SoundClipData> AssetCache::LoadSoundQuiet(std::string_view path, SampleFormat format) {
    // Each sample format has its own kind. With a shared one, a caller could be handed samples in
    // the format somebody else asked for first.
    Kind kind = format == SampleFormat::Float ? Kind::SoundFloat : Kind::Sound16;
    return GetOrLoad<SoundClipData>(
        kind, path, [this, format](const std::string& rel, SoundClipData* out, std::string* why) {
            std::vector<std::uint8_t> bytes;
            if (!ReadResolved(rel, &bytes, nullptr, why)) return false;
            return SoundDecoder::Decode(bytes.data(), bytes.size(), format, out, why);
        });
}

// Reads a JSON material and loads everything it refers to. The first bad value or failed texture
// refuses the whole material, with the section and key in the message.
AssetResult<MaterialData> AssetCache::LoadMaterialQuiet(std::string_view path) {
    return GetOrLoad<MaterialData>(
        Kind::Material, path, [this](const std::string& rel, MaterialData* out, std::string* why) {
            std::vector<std::uint8_t> bytes;
            if (!ReadResolved(rel, &bytes, nullptr, why)) return false;
            // The last argument turns exceptions off, so bad JSON comes back as a discarded value
            // and gets a plain message.
            nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (j.is_discarded()) {
                *why = "not valid JSON";
                return false;
            }
            if (!j.is_object()) {
                *why = "a material file must hold a JSON object";
                return false;
            }
            // Sections are optional: a missing one returns true with a null pointer, and only one
            // of the wrong type returns false. The pointer is reset on each call, so a section
            // that was read earlier is never mistaken for the next.
            auto section = [&](const char* name, const nlohmann::json** sec) {
                *sec = nullptr;
                auto it = j.find(name);
                if (it == j.end()) return true;
                if (!it->is_object()) {
                    *why = std::string("\"") + name + "\" must be an object";
                    return false;
                }
                *sec = &*it;
                return true;
            };
            // A misspelt key is only reported, not refused. Since this runs while decoding, a
            // material served from the cache does not repeat the warning.
            for (auto it = j.begin(); it != j.end(); ++it) {
                static const char* kKnown[] = {"shader", "floats", "colors", "textures", "cubemaps", "name"};
                bool known = false;
                for (const char* k : kKnown) known = known || it.key() == k;
                if (!known) spdlog::warn("{}: unknown material key \"{}\" ignored", rel, it.key());
            }
            auto shader = j.find("shader");
            // The type is tested before the value is taken, because get() throws on a value that
            // is not a string.
            if (shader == j.end() || !shader->is_string() || shader->get<std::string>().empty()) {
                *why = "\"shader\" must be a non-empty string";
                return false;
            }
            out->shader = shader->get<std::string>();

            const nlohmann::json* sec = nullptr;
            if (!section("floats", &sec)) return false;
            if (sec) {
                for (auto it = sec->begin(); it != sec->end(); ++it) {
                    if (!it->is_number()) {
                        *why = "floats." + it.key() + " must be a number";
                        return false;
                    }
                    out->floats[it.key()] = it->get<float>();
                }
            }
            if (!section("colors", &sec)) return false;
            if (sec) {
                for (auto it = sec->begin(); it != sec->end(); ++it) {
                    glm::vec4 c;
                    if (!ReadColor(*it, &c)) {
                        *why = "colors." + it.key() + " must be [r, g, b] or [r, g, b, a]";
                        return false;
                    }
                    out->colors[it.key()] = c;
                }
            }
            if (!section("textures", &sec)) return false;
            if (sec) {
                for (auto it = sec->begin(); it != sec->end(); ++it) {
                    if (!it->is_string()) {
                        *why = "textures." + it.key() + " must be an asset path";
                        return false;
                    }
                    // A nested load with its own cache entry, possible because this thread does
                    // not hold the lock. Its error already names the texture, so the message reads
                    // from the material through the key down to the image.
                    AssetResult<TextureData> tex = LoadTextureQuiet(it->get<std::string>(), Kind::Texture);
                    if (!tex) {
                        *why = "textures." + it.key() + ": " + tex.error;
                        return false;
                    }
                    // Keeps the path as the file wrote it next to the loaded texture. The pointer
                    // keeps the texture in the cache for as long as the material exists.
                    out->textures[it.key()] = MaterialData::TextureSlot{it->get<std::string>(), tex.asset};
                }
            }
            if (!section("cubemaps", &sec)) return false;
            if (sec) {
                for (auto it = sec->begin(); it != sec->end(); ++it) {
                    if (!it->is_string()) {
                        *why = "cubemaps." + it.key() + " must be an asset path";
                        return false;
                    }
                    AssetResult<CubemapData> cube = LoadCubemapQuiet(it->get<std::string>());
                    if (!cube) {
                        *why = "cubemaps." + it.key() + ": " + cube.error;
                        return false;
                    }
                    out->cubemaps[it.key()] = MaterialData::CubemapSlot{it->get<std::string>(), cube.asset};
                }
            }
            return true;
        });
}

// Keeps the font as its raw file bytes, read straight into the asset. Only the signature is
// checked, so a damaged font with a good start still loads here.
AssetResult<FontData> AssetCache::LoadFontQuiet(std::string_view path) {
    return GetOrLoad<FontData>(Kind::Font, path,
                               [this](const std::string& rel, FontData* out, std::string* why) {
                                   if (!ReadResolved(rel, &out->bytes, nullptr, why)) return false;
                                   if (!IsFont(out->bytes)) {
                                       *why = "not a TrueType, OpenType or WOFF font (unknown signature)";
                                       return false;
                                   }
                                   return true;
                               });
}

// Logging happens at this outer layer and not in the nested loads, so a missing texture inside a
// model or material does not add a line of its own. Callers that shared one failed decode each log
// it.
AssetResult<ModelData> AssetCache::LoadModel(std::string_view path) {
    return Logged(LoadModelQuiet(path));
}
AssetResult<MeshData> AssetCache::LoadMesh(std::string_view address) {
    return Logged(LoadMeshQuiet(address));
}
AssetResult<AnimationClipData> AssetCache::LoadAnimationClip(std::string_view address) {
    return Logged(LoadClipQuiet(address));
}
AssetResult<TextureData> AssetCache::LoadTexture(std::string_view path) {
    return Logged(LoadTextureQuiet(path, Kind::Texture));
}
AssetResult<TextureData> AssetCache::LoadHeightmap(std::string_view path) {
    return Logged(LoadTextureQuiet(path, Kind::Heightmap));
}
AssetResult<CubemapData> AssetCache::LoadCubemap(std::string_view folder) {
    return Logged(LoadCubemapQuiet(folder));
}
AssetResult<SpriteData> AssetCache::LoadSprite(std::string_view path) {
    return Logged(LoadSpriteQuiet(path));
}
AssetResult<SoundClipData> AssetCache::LoadSound(std::string_view path, SampleFormat format) {
    return Logged(LoadSoundQuiet(path, format));
}
AssetResult<MaterialData> AssetCache::LoadMaterial(std::string_view path) {
    return Logged(LoadMaterialQuiet(path));
}
AssetResult<FontData> AssetCache::LoadFont(std::string_view path) {
    return Logged(LoadFontQuiet(path));
}

// Decodes an image the caller already has in memory. The result is not cached: each call decodes
// again and the asset lives only as long as its holders. The name serves only the error text.
AssetResult<TextureData> AssetCache::LoadTextureFromMemory(const std::uint8_t* data, size_t size,
                                                           std::string_view name) {
    auto tex = std::make_shared<TextureData>();
    std::string reason;
    bool ok = false;
    try {
        // The null test comes first, so the decoder is never called without data; the next line
        // then supplies the reason.
        ok = data != nullptr && ImageDecoder::DecodeRgba(data, size, tex.get(), &reason);
        if (!data) reason = "no image data";
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (!ok) return Logged(AssetResult<TextureData>::Fail(CleanLine(std::string(name) + ": " + reason)));
    return AssetResult<TextureData>{std::move(tex), {}};
}

// Drops the assets that nobody outside the cache holds and returns how many. For a material that
// alone holds a texture, the first sweep frees the material, the second the texture, and the third
// finds nothing and returns 2.
size_t AssetCache::ReleaseUnreferenced() {
    size_t freed = 0;
    // Freeing a material can leave its textures unheld, so sweep until stable.
    // The assets themselves are destroyed outside the lock so loads never wait on it.
    for (;;) {
        // Extracted map nodes are moved here without being destroyed. The vector is declared
        // outside the locked block, so the assets are freed at the end of the pass, after the lock
        // is released.
        std::vector<decltype(entries_)::node_type> dead;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (auto it = entries_.begin(); it != entries_.end();) {
                // Taken before the entry may be extracted, since extraction removes the current
                // node from the map.
                auto next = std::next(it);
                const Entry& e = *it->second;
                // The ready flag is tested first because get() would block on an unfinished load
                // with the lock held. A use count of 1 means that only the future holds the asset.
                // Pointers to a single mesh or clip share the model's count, so they keep the
                // model here.
                if (e.ready && e.waiters == 0 && e.future.get().asset.use_count() == 1)
                    dead.push_back(entries_.extract(it));
                it = next;
            }
        }
        if (dead.empty()) return freed;
        freed += dead.size();
    }
}

// Points at one mesh but shares ownership of the whole model, so holding the mesh keeps the
// model's memory alive. A null model or an index out of range gives null.
std::shared_ptr<const MeshData> AssetCache::MeshOf(const std::shared_ptr<const ModelData>& model, int index) {
    if (!model || index < 0 || static_cast<size_t>(index) >= model->meshes.size()) return nullptr;
    return std::shared_ptr<const MeshData>(model, &model->meshes[index]);
}

// The same shared ownership for a clip: keeping one clip keeps its whole model.
std::shared_ptr<const AnimationClipData> AssetCache::ClipOf(const std::shared_ptr<const ModelData>& model,
                                                            int index) {
    if (!model || index < 0 || static_cast<size_t>(index) >= model->clips.size()) return nullptr;
    return std::shared_ptr<const AnimationClipData>(model, &model->clips[index]);
}

// Takes everything under one lock, so the numbers belong to the same moment. Bytes cover finished
// entries only, and a failed load adds to the failures but not to the decodes.
AssetCache::CacheStats AssetCache::Stats() const {
    std::lock_guard<std::mutex> lock(mutex_);
    CacheStats s;
    for (const auto& [key, entry] : entries_) {
        if (entry->ready) {
            ++s.cached;
            s.bytes += entry->bytes;
        } else {
            ++s.loading;
        }
    }
    s.decodes = decodes_;
    s.hits = hits_;
    s.failures = failures_;
    return s;
}

}  // namespace platform
