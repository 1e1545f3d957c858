/*
 * Turns a scene or prefab file into a flat list of object descriptions and then, once, into live
 * objects. SceneData::Parse builds the JSON document and gives it to a SceneReader, which appends
 * objects parent first and expands prefab instances as it meets them. References are only noted
 * while reading and become object indices after the last object and prefab template is read.
 * Instantiate relies on that order and those indices: it creates the objects, adds their
 * components, binds the references and activates last. A fault in reading comes out of Parse as
 * null with a message.
 */
#include "platform/scene/SceneData.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ContentRoots.h"
#include "platform/scene/JsonDepth.h"

namespace platform {

namespace {

// The size is checked first so that an oversized file is not loaded into memory. If the size
// cannot be had, the check is passed over and opening the file decides.
bool ReadText(const std::string& contentPath, std::string& text, std::string& error) {
    auto file = ContentRoots::Resolve(contentPath);
    if (!file) {
        error = contentPath + ": file not found in the content folders";
        return false;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(*file, ec);
    if (!ec && size > SceneData::kMaxFileBytes) {
        error = contentPath + ": the file is " + std::to_string(size) + " bytes, more than the " +
                std::to_string(SceneData::kMaxFileBytes) + " a scene or prefab may have";
        return false;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        error = contentPath + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Builds the document like json::parse, but keeps the byte offset of any fault, number
// overflows included (those are not syntax errors to nlohmann and carry no position).
class DomBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    // False turns off the base's exceptions, so a fault ends sax_parse with false. The parser
    // works through DomBuilder's own type, so the parse_error below hides the base's version.
    explicit DomBuilder(json& doc) : json_sax_dom_parser(doc, false) {}
    // With 12 bytes read and a last token of 3, errorAt is 9. A token longer than the count leaves
    // the position as it is, since the subtraction would wrap.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        // nlohmann counts the bytes read; the fault starts where its last token does.
        errorAt = position >= token.size() ? position - token.size() : position;
        reason = ex.what();
        // Drop nlohmann's "[json.exception.x.y] " tag: players and content authors read this line.
        if (auto close = reason.find("] "); reason.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            reason.erase(0, close + 2);
        return false;
    }
    std::size_t errorAt = 0;
    std::string reason;
};

// Parses a whole file's text; on a fault `error` is "<byte offset>: <reason>".
bool ParseJson(const std::string& text, json& doc, std::string& error) {
    size_t at = 0;
    // Must come before sax_parse: the limit also bounds the depth of the document, which
    // MarkOuterScope and FindChildJson later walk by recursion.
    if (!JsonDepth::Within(text, SceneData::kMaxNestingDepth, at)) {
        error = "at byte " + std::to_string(at) + ": nested deeper than " +
                std::to_string(SceneData::kMaxNestingDepth) + " levels";
        return false;
    }
    DomBuilder builder(doc);
    if (!json::sax_parse(text, &builder) || doc.is_discarded()) {
        error = "at byte " + std::to_string(builder.errorAt) + ": " +
                (builder.reason.empty() ? std::string("not JSON") : builder.reason);
        return false;
    }
    return true;
}

// Empty names are kept: "A//B" gives "A", "", "B", and an empty path gives one empty name. The
// result thus has at least one entry, which FindByPath needs to read names[0].
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// Not a std::exception, so Parse catches it apart and uses its message as it stands; Fail has
// already put the file and JSON path in it.
struct Failure {
    std::string message;
};

}  // namespace

// Reads one file (and the prefabs it uses) into a SceneData. Throws Failure on the first fault.
class SceneReader final : public FieldReadContext {
public:
    SceneReader(SceneData& out, std::string fileName) : out_(out), file_(std::move(fileName)) {}

    // Progress counts root objects: with four roots it reports 0.25, 0.5, 0.75 and 1, the last
    // before templates and references are resolved. An empty array reports nothing.
    void ReadFile(const json& doc, const std::function<void(float)>& progress) {
        if (!doc.is_object()) Fail("", "the file must hold a JSON object");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") Fail("", "unknown key \"" + it.key() + "\"");
        if (!doc.contains("objects") || !doc["objects"].is_array()) Fail("objects", "expected an array of objects");
        const json& objs = doc["objects"];
        for (size_t i = 0; i < objs.size(); ++i) {
            ReadObject(objs[i], "objects[" + std::to_string(i) + "]", -1, -1, file_);
            if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(objs.size()));
        }
        Resolve();
    }

    // ---- FieldReadContext
    bool ReadObjectRef(const json& j, std::function<void(GameObject*)> bind, std::string& error) override {
        int target = -1;
        if (!RefTarget(j, target, error)) return false;
        SceneData::Binding b;
        b.target = target;
        b.bindObject = std::move(bind);
        Pend(std::move(b), j);
        return true;
    }
    bool ReadComponentRef(const json& j, std::function<bool(Component*)> accepts, std::function<void(Component*)> bind,
                          std::string& error) override {
        int target = -1;
        if (!RefTarget(j, target, error)) return false;
        SceneData::Binding b;
        b.target = target;
        b.accepts = std::move(accepts);
        b.bindComponent = std::move(bind);
        if (j.is_object() && j.contains("component")) {
            if (!j["component"].is_string()) return error = "\"component\" must be a type name", false;
            b.componentType = j["component"].get<std::string>();
        }
        Pend(std::move(b), j);
        return true;
    }
    // Null has two meanings here. A required asset also sets `error`; an optional one only logs a
    // warning and leaves `error` untouched, so a caller must look at `error` to tell a fault from
    // an asset that may be absent.
    std::shared_ptr<const void> ReadAsset(const std::string& path, std::type_index type, std::string& error) override {
        std::string why;
        auto a = AssetLoaders::Load(type, path, why);
        if (a) return a;
        why = why.empty() ? path + ": cannot be loaded" : why;
        if (AssetLoaders::IsOptional(type))
            spdlog::warn("{}: asset {}; the scene loads without it", file_, why);
        else
            error = "asset " + why;
        return nullptr;
    }

private:
    // A reference waiting for Resolve. It keeps the scope and JSON path of the field that wrote
    // it, since the reader's current ones have moved on by then.
    struct Pending {
        SceneData::Binding binding;
        int scopeRoot;            // -1: the file's own roots
        std::string scopeFile;
        std::string path;         // names from the scope's root; empty when target is known
        std::string jsonPath;
        int outerScope = kNoScope;  // where a path the scope lacks is looked for next
    };
    // Differs from -1, which is a real scope: the file's own roots.
    static constexpr int kNoScope = -3;

    [[noreturn]] void Fail(const std::string& jsonPath, const std::string& why) const {
        throw Failure{file_ + (jsonPath.empty() ? "" : ": " + jsonPath) + ": " + why};
    }

    // Gives `target` a code instead of an object index: -2 for a path looked up later, -100 or
    // lower for a prefab template from TemplateFor. When both keys are present "prefab" wins and
    // "ref" is not read.
    bool RefTarget(const json& j, int& target, std::string& error) {
        if (j.is_object() && j.contains("prefab")) {
            if (!j["prefab"].is_string()) return error = "\"prefab\" must be a content path", false;
            target = TemplateFor(j["prefab"].get<std::string>());
            return true;
        }
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
            error = "expected a reference {\"ref\": \"Root/Child\"} or {\"prefab\": \"prefabs/x.json\"}";
            return false;
        }
        target = -2;  // resolved once every object is read
        return true;
    }

    void Pend(SceneData::Binding b, const json& j) {
        Pending p{std::move(b), scopeRoot_, scopeFile_, "", fieldPath_};
        if (p.binding.target == -2) {
            p.path = j["ref"].get<std::string>();
            if (j.contains(kOuterScope)) {
                const json& s = j[kOuterScope];
                // Must be -1 or the index of an object already read, because FindByPath later
                // indexes objects_ with this number.
                if (!s.is_number_integer() || s.get<std::int64_t>() < -1 ||
                    s.get<std::int64_t>() >= static_cast<std::int64_t>(out_.objects_.size()))
                    Fail(fieldPath_, std::string("\"") + kOuterScope + "\" is the reader's own key");
                p.outerScope = s.get<int>();
            }
        }
        pending_.push_back(std::move(p));
    }

    // A reference written in a prefab instance's overrides names an object of the prefab or, when
    // the prefab has none of that path, of the file that writes the override: a scene binds a
    // prefab's field to one of its own objects.
    static constexpr const char* kOuterScope = "$scope";
    // Walks the whole value because a field may hold references inside arrays or nested objects.
    // It changes the JSON, so callers pass a copy of the override and not the document.
    static void MarkOuterScope(json& v, int scope) {
        if (v.is_object()) {
            if (v.contains("ref") && v["ref"].is_string()) v[kOuterScope] = scope;
            for (auto& item : v) MarkOuterScope(item, scope);
        } else if (v.is_array()) {
            for (auto& item : v) MarkOuterScope(item, scope);
        }
    }

    // One prefab gets one template however many fields name it. The returned code is -100 minus
    // its place in deferredTemplates_, so the first prefab is -100 and the second -101; Resolve
    // maps the code to an object index through templateIndex_.
    int TemplateFor(const std::string& prefabPath) {
        auto it = templates_.find(prefabPath);
        if (it != templates_.end()) return it->second;
        json root = LoadPrefabRoot(prefabPath, fieldPath_);
        // Read later, after the scene's own objects, so template indices do not interleave.
        int index = static_cast<int>(deferredTemplates_.size());
        deferredTemplates_.push_back({prefabPath, root, fieldPath_});
        templates_[prefabPath] = -100 - index;
        return -100 - index;
    }

    json LoadPrefabRoot(const std::string& prefabPath, const std::string& jsonPath) {
        // prefabStack_ holds the prefabs now being read, so a chain such as A, B, A stops here at
        // the second A instead of recursing until the depth limit.
        if (prefabStack_.count(prefabPath)) Fail(jsonPath, "prefab \"" + prefabPath + "\" includes itself");
        std::string text, err;
        if (!ReadText(prefabPath, text, err)) Fail(jsonPath, err);
        json doc;
        std::string why;
        if (!ParseJson(text, doc, why)) Fail(jsonPath, "prefab " + prefabPath + " does not parse " + why);
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
            Fail(jsonPath, "prefab " + prefabPath + " must hold exactly one root object in \"objects\"");
        return doc["objects"][0];
    }

    // An empty list of names is the object itself. The first child with the name is followed, and
    // no sibling of the same name is tried after it. A nested prefab instance is still unexpanded
    // JSON here, so the objects its prefab holds cannot be reached.
    static json* FindChildJson(json& obj, const std::vector<std::string>& names, size_t from) {
        if (from == names.size()) return &obj;
        if (!obj.contains("children") || !obj["children"].is_array()) return nullptr;
        for (auto& c : obj["children"])
            if (c.is_object() && c.value("name", "") == names[from]) return FindChildJson(c, names, from + 1);
        return nullptr;
    }

    // Works on a freshly loaded copy of the prefab, so one instance's changes do not reach
    // another. The instance's own keys go in first, then the overrides in turn: an override can
    // reach children the instance added, and must use a name that an earlier override set.
    json ExpandPrefab(const json& inst, const std::string& jsonPath, int outerScope, std::string& originalName) {
        const std::string prefabPath = inst["prefab"].is_string() ? inst["prefab"].get<std::string>() : "";
        if (prefabPath.empty()) Fail(jsonPath + ".prefab", "expected a content path");
        json root = LoadPrefabRoot(prefabPath, jsonPath);
        // Taken before the instance's "name" replaces it: a prefab rooted at "Lamp" and placed as
        // "HallLamp" still finds its own "Lamp/Bulb" reference through this name.
        originalName = root.is_object() ? root.value("name", std::string("GameObject")) : "GameObject";
        for (auto it = inst.begin(); it != inst.end(); ++it) {
            const std::string& k = it.key();
            if (k == "prefab" || k == "overrides") continue;
            // Each value replaces the prefab's whole value. An instance "transform" with just a
            // position therefore drops the prefab's rotation and scale, which go back to
            // ObjectDesc's defaults.
            if (k == "name" || k == "tag" || k == "layer" || k == "active" || k == "transform") root[k] = it.value();
            else if (k == "children") {
                for (const auto& c : it.value()) root["children"].push_back(c);
            } else Fail(jsonPath, "unknown key \"" + k + "\" on a prefab instance");
        }
        if (inst.contains("overrides")) {
            const json& ov = inst["overrides"];
            if (!ov.is_array()) Fail(jsonPath + ".overrides", "expected an array");
            for (size_t i = 0; i < ov.size(); ++i) {
                std::string op = jsonPath + ".overrides[" + std::to_string(i) + "]";
                const json& o = ov[i];
                if (!o.is_object()) Fail(op, "expected an object");
                std::string path = o.value("path", "");
                std::vector<std::string> names = path.empty() ? std::vector<std::string>{} : SplitPath(path);
                json* target = FindChildJson(root, names, 0);
                if (!target) Fail(op + ".path", "no object \"" + path + "\" in prefab " + prefabPath);
                for (const char* k : {"active", "tag", "layer", "name", "transform"})
                    if (o.contains(k)) (*target)[k] = o[k];
                // A scene may give one use of a prefab components the prefab itself does without.
                if (o.contains("addComponents")) {
                    if (!o["addComponents"].is_array()) Fail(op + ".addComponents", "expected an array");
                    // Copied, since the instance is const and the marking changes the value. This
                    // step comes before "component" below, so one override can add a component and
                    // then set its fields.
                    for (json c : o["addComponents"]) {
                        MarkOuterScope(c, outerScope);
                        (*target)["components"].push_back(std::move(c));
                    }
                }
                if (o.contains("component")) {
                    std::string type = o["component"].is_string() ? o["component"].get<std::string>() : "";
                    // With several components of the same type the search runs on, and the last
                    // one is taken.
                    json* comp = nullptr;
                    if (target->contains("components"))
                        for (auto& c : (*target)["components"])
                            if (c.value("type", "") == type) comp = &c;
                    if (!comp) Fail(op + ".component", "no component \"" + type + "\" on \"" + path + "\"");
                    if (o.contains("enabled")) (*comp)["enabled"] = o["enabled"];
                    if (o.contains("fields")) {
                        if (!o["fields"].is_object()) Fail(op + ".fields", "expected an object");
                        for (auto f = o["fields"].begin(); f != o["fields"].end(); ++f) {
                            // Fields merge by key, and each is replaced whole: the prefab's other
                            // fields stay, but an array given here is not joined to the prefab's
                            // array.
                            json value = f.value();
                            MarkOuterScope(value, outerScope);
                            (*comp)["fields"][f.key()] = std::move(value);
                        }
                    }
                }
            }
        }
        return root;
    }

    // Appends this object, then its components, then its children, depth first, and returns the
    // object's index. scopeRoot is the prefab instance whose names the references here start from,
    // or -1 for the file's roots.
    int ReadObject(const json& jIn, const std::string& jsonPath, int parent, int scopeRoot, const std::string& scopeFile) {
        // Prefabs inside prefabs nest past what one file's bracket check sees.
        struct DepthGuard {
            int& depth;
            ~DepthGuard() { --depth; }
        } guard{++objectDepth_};
        if (objectDepth_ > SceneData::kMaxObjectDepth)
            Fail(jsonPath, "objects nested deeper than " + std::to_string(SceneData::kMaxObjectDepth) + " levels");
        json expanded;
        const json* j = &jIn;
        std::string scopeFileHere = scopeFile;
        bool isPrefab = jIn.is_object() && jIn.contains("prefab");
        std::string prefabPath, originalName;
        if (isPrefab) {
            prefabPath = jIn["prefab"].is_string() ? jIn["prefab"].get<std::string>() : "";
            expanded = ExpandPrefab(jIn, jsonPath, scopeRoot, originalName);
            j = &expanded;
            // Entered only after ExpandPrefab, whose own load of this path would otherwise be
            // refused as including itself. The entry stays while components and children are read
            // and goes at the end, so a sibling may use the same prefab.
            prefabStack_.insert(prefabPath);
        }
        if (!j->is_object()) Fail(jsonPath, "expected an object");
        // Checked after expansion, so "prefab" is not among the keys: a prefab whose root is
        // itself a prefab instance fails here as an unknown key.
        static const std::set<std::string> keys = {"name", "tag", "layer", "active", "transform", "components", "children"};
        for (auto it = j->begin(); it != j->end(); ++it)
            if (!keys.count(it.key())) Fail(jsonPath, "unknown key \"" + it.key() + "\"");

        SceneData::ObjectDesc d;
        d.parent = parent;
        d.isTemplate = readingTemplate_;
        if (j->contains("name")) {
            if (!(*j)["name"].is_string()) Fail(jsonPath + ".name", "expected a string");
            d.name = (*j)["name"].get<std::string>();
        } else {
            d.name = "GameObject";
        }
        if (j->contains("tag")) {
            if (!(*j)["tag"].is_string()) Fail(jsonPath + ".tag", "expected a string");
            d.tag = (*j)["tag"].get<std::string>();
        }
        if (j->contains("layer")) {
            // Compared as the number written, not after a cast: 4294967301 is no layer 5.
            const json& l = (*j)["layer"];
            bool inRange = l.is_number_unsigned() ? l.get<std::uint64_t>() <= 31
                           : l.is_number_integer() && l.get<std::int64_t>() >= 0 && l.get<std::int64_t>() <= 31;
            if (!inRange) Fail(jsonPath + ".layer", "expected a layer from 0 to 31");
            d.layer = l.get<int>();
        }
        if (j->contains("active")) {
            if (!(*j)["active"].is_boolean()) Fail(jsonPath + ".active", "expected a boolean");
            d.active = (*j)["active"].get<bool>();
        }
        if (j->contains("transform")) ReadTransform((*j)["transform"], jsonPath + ".transform", d);

        // Taken before the push, so a parent's index is lower than its children's; Instantiate
        // needs that to find the parent already made. children_ grows in step with objects_ and
        // shares its indices.
        int index = static_cast<int>(out_.objects_.size());
        out_.objects_.push_back(std::move(d));
        children_.emplace_back();
        if (parent >= 0) children_[parent].push_back(index);
        // A prefab instance opens a new scope for the references inside it.
        int scope = isPrefab ? index : scopeRoot;
        if (isPrefab) {
            scopeFileHere = prefabPath;
            scopeNames_[index] = originalName;
        }

        if (j->contains("components")) {
            const json& comps = (*j)["components"];
            if (!comps.is_array()) Fail(jsonPath + ".components", "expected an array");
            for (size_t i = 0; i < comps.size(); ++i)
                ReadComponent(comps[i], jsonPath + ".components[" + std::to_string(i) + "]", index, scope,
                              scopeFileHere);
        }
        if (j->contains("children")) {
            const json& ch = (*j)["children"];
            if (!ch.is_array()) Fail(jsonPath + ".children", "expected an array");
            for (size_t i = 0; i < ch.size(); ++i)
                ReadObject(ch[i], jsonPath + ".children[" + std::to_string(i) + "]", index, scope, scopeFileHere);
        }
        if (isPrefab) prefabStack_.erase(prefabPath);
        return index;
    }

    void ReadTransform(const json& t, const std::string& jsonPath, SceneData::ObjectDesc& d) {
        if (!t.is_object()) Fail(jsonPath, "expected an object");
        std::string err;
        for (auto it = t.begin(); it != t.end(); ++it) {
            bool ok = true;
            if (it.key() == "position") ok = FieldCodec<Vector3>::Read(it.value(), d.position, *this, err);
            else if (it.key() == "rotation") ok = FieldCodec<Quaternion>::Read(it.value(), d.rotation, *this, err);
            else if (it.key() == "scale") ok = FieldCodec<Vector3>::Read(it.value(), d.scale, *this, err);
            else Fail(jsonPath, "unknown key \"" + it.key() + "\"");
            if (!ok) Fail(jsonPath + "." + it.key(), err);
        }
    }

    void ReadComponent(const json& c, const std::string& jsonPath, int object, int scope, const std::string& scopeFile) {
        if (!c.is_object()) Fail(jsonPath, "expected an object");
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                Fail(jsonPath, "unknown key \"" + it.key() + "\"");
        if (!c.contains("type") || !c["type"].is_string()) Fail(jsonPath + ".type", "expected a component type name");
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type) Fail(jsonPath + ".type", "unknown component type \"" + typeName + "\"");
        if (!type->create) Fail(jsonPath + ".type", "component type \"" + typeName + "\" cannot be created");
        SceneData::ComponentDesc cd;
        cd.type = type;
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) Fail(jsonPath + ".enabled", "expected a boolean");
            cd.enabled = c["enabled"].get<bool>();
        }
        // A real component is made now and its fields are read straight into it. Bad fields are
        // thus found before any game object exists, and Instantiate later hands this same
        // component over.
        cd.proto = type->create();
        if (c.contains("fields")) {
            const json& fields = c["fields"];
            if (!fields.is_object()) Fail(jsonPath + ".fields", "expected an object");
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                const TypeInfo* owner = nullptr;
                const FieldInfo* field = nullptr;
                // Searches from the component's own type towards its bases, so a derived field
                // hides a base field of the same name. The owner is kept because the field is read
                // through the type that declares it.
                for (const TypeInfo* t = type; t && !field; t = t->base)
                    for (const auto& f : t->fields)
                        if (f.name == it.key()) {
                            field = &f;
                            owner = t;
                            break;
                        }
                std::string fp = jsonPath + ".fields." + it.key();
                if (!field) Fail(fp, "unknown field \"" + it.key() + "\" of " + typeName);
                std::string err;
                // The codec calls back into this reader with no location of its own, so these
                // three are set before each read; TemplateFor and Pend take them from here.
                fieldPath_ = fp;
                scopeRoot_ = scope;
                scopeFile_ = scopeFile;
                if (!field->read(owner->self(cd.proto.get()), it.value(), *this, err)) Fail(fp, err);
            }
        }
        out_.objects_[object].components.push_back(std::move(cd));
    }

    // Returns an object index, or -1 when the path leads nowhere. Names are the final ones, after
    // instance and override renames, except that a prefab's root also answers to its original
    // name.
    int FindByPath(int scopeRoot, const std::string& pathIn) const {
        // A leading "/" names an object from the scene's roots, also from inside a prefab.
        std::string path = pathIn;
        if (!path.empty() && path[0] == '/') {
            path.erase(0, 1);
            scopeRoot = -1;
        }
        auto names = SplitPath(path);
        std::vector<int> candidates;
        if (scopeRoot >= 0) {
            auto it = scopeNames_.find(scopeRoot);
            std::string original = it == scopeNames_.end() ? "" : it->second;
            if (names[0] == original || names[0] == out_.objects_[scopeRoot].name) candidates.push_back(scopeRoot);
        } else {
            // Several roots may share a name, so all are collected; templates are passed over so
            // that a scene path cannot land on one.
            for (size_t i = 0; i < out_.objects_.size(); ++i)
                if (out_.objects_[i].parent < 0 && !out_.objects_[i].isTemplate && out_.objects_[i].name == names[0])
                    candidates.push_back(static_cast<int>(i));
        }
        for (int cur : candidates) {
            // Below the root the first child with the name is taken. If the path breaks off, the
            // next root is tried: with two roots "Door" and a "Handle" under the second alone,
            // "Door/Handle" still finds it.
            for (size_t k = 1; k < names.size() && cur >= 0; ++k) {
                int next = -1;
                for (int ch : children_[cur])
                    if (out_.objects_[ch].name == names[k]) {
                        next = ch;
                        break;
                    }
                cur = next;
            }
            if (cur >= 0) return cur;
        }
        return -1;
    }

    void Resolve() {
        // Templates of prefabs named by reference fields, read after the scene's own objects.
        for (size_t i = 0; i < deferredTemplates_.size(); ++i) {
            // The list can grow while it is walked, as a template may name further prefabs. That
            // may move its entries, so `t` must not be used after ReadObject.
            auto& t = deferredTemplates_[i];
            bool was = readingTemplate_;
            readingTemplate_ = true;
            // An instance without changes: going through ReadObject as a prefab gives the template
            // a reference scope of its own, and the flag set above marks its nested objects as
            // template objects too.
            json inst = {{"prefab", t.path}};
            int index = ReadObject(inst, t.jsonPath + " (prefab " + t.path + ")", -1, -1, t.path);
            readingTemplate_ = was;
            templateIndex_[-100 - static_cast<int>(i)] = index;
        }
        // Starts only when the last template is read, because templates add both objects and
        // pending references of their own.
        for (auto& p : pending_) {
            int target = p.binding.target;
            if (target == -2) {
                target = FindByPath(p.scopeRoot, p.path);
                if (target < 0 && p.outerScope != kNoScope) target = FindByPath(p.outerScope, p.path);
                if (target < 0) Fail(p.jsonPath, "reference to a missing object \"" + p.path + "\"");
            } else if (target <= -100) {
                target = templateIndex_.at(target);
            }
            p.binding.target = target;
            // Checked against the prototypes, so a reference that fits no component is a reading
            // error with a path, found before Instantiate runs.
            if (p.binding.bindComponent) {
                bool found = false;
                for (auto& cd : out_.objects_[target].components) {
                    if (!p.binding.componentType.empty()) {
                        const TypeInfo* want = TypeRegistry::Get().Find(p.binding.componentType);
                        if (!want || !cd.type->IsA(*want)) continue;
                    }
                    if (p.binding.accepts(cd.proto.get())) {
                        found = true;
                        break;
                    }
                }
                // Every object has its transform, though no file lists it among the components.
                found = found || p.binding.componentType == "Transform";
                if (!found)
                    Fail(p.jsonPath, "reference to \"" + (p.path.empty() ? out_.objects_[target].name : p.path) +
                                         "\": it has no component of the needed type");
            }
            out_.bindings_.push_back(std::move(p.binding));
        }
    }

    struct DeferredTemplate {
        std::string path;
        json root;
        std::string jsonPath;
    };

    SceneData& out_;
    std::string file_;
    std::vector<std::vector<int>> children_;
    std::vector<Pending> pending_;
    std::map<int, std::string> scopeNames_;
    std::map<std::string, int> templates_;
    // From TemplateFor's code to the template's object index; filled by Resolve before the pending
    // references look there.
    std::map<int, int> templateIndex_;
    std::vector<DeferredTemplate> deferredTemplates_;
    std::set<std::string> prefabStack_;
    bool readingTemplate_ = false;
    int objectDepth_ = 0;
    std::string fieldPath_;
    int scopeRoot_ = -1;
    std::string scopeFile_;
};

std::unique_ptr<SceneData> SceneData::Read(const std::string& contentPath, std::string& error,
                                           const std::function<void(float)>& progress) {
    std::string text;
    if (!ReadText(contentPath, text, error)) return nullptr;
    return Parse(text, contentPath, error, progress);
}

std::unique_ptr<SceneData> SceneData::Parse(const std::string& text, const std::string& fileName, std::string& error,
                                            const std::function<void(float)>& progress) {
    // Repeats ReadText's limit, because a caller may hand Parse a text that did not come through
    // ReadText.
    if (text.size() > kMaxFileBytes) {
        error = fileName + ": the file is " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kMaxFileBytes) + " a scene or prefab may have";
        return nullptr;
    }
    json doc;
    std::string why;
    if (!ParseJson(text, doc, why)) {
        error = fileName + ": does not parse " + why;
        return nullptr;
    }
    auto data = std::unique_ptr<SceneData>(new SceneData());
    data->fileName_ = fileName;
    try {
        SceneReader reader(*data, fileName);
        reader.ReadFile(doc, progress);
    } catch (const Failure& f) {
        error = f.message;
        return nullptr;
    } catch (const std::exception& e) {
        // nlohmann throws, for example, when an override's "path" holds a number. Such messages
        // lack the file name, so it is added here; those of Failure already have it.
        error = fileName + ": " + e.what();
        return nullptr;
    }
    return data;
}

// Runs in passes over the same indices: objects, components, references, activation. Each pass
// needs the one before to be complete, since a reference may point at an object later in the file.
std::vector<GameObject*> SceneData::Instantiate(Engine& engine) {
    std::vector<GameObject*> made, roots;
    if (instantiated_) {
        spdlog::error("{}: scene data was already used", fileName_);
        return roots;
    }
    // One use only, because the components are moved out of the descriptions below; a second call
    // logs an error and gets an empty list.
    instantiated_ = true;
    made.reserve(objects_.size());
    for (auto& d : objects_) {
        GameObject* go = engine.CreateObject(d.name, d.isTemplate);
        go->SetTag(d.tag);
        go->SetLayer(d.layer);
        // made[d.parent] is already filled, as parents come first in objects_. The link is made
        // before the local values are set, so these are taken relative to the parent.
        if (d.parent >= 0) go->transform()->SetParent(made[d.parent]->transform(), false);
        go->transform()->SetLocalPosition(d.position);
        go->transform()->SetLocalRotation(d.rotation);
        go->transform()->SetLocalScale(d.scale);
        made.push_back(go);
    }
    std::vector<std::vector<Component*>> comps(objects_.size());
    for (size_t i = 0; i < objects_.size(); ++i) {
        for (auto& cd : objects_[i].components) {
            // Set before AddComponent, so that the component joins its object with the enabled
            // state the file gave.
            cd.proto->enabled_ = cd.enabled;
            comps[i].push_back(made[i]->AddComponent(std::move(cd.proto), cd.type));
        }
    }
    for (auto& b : bindings_) {
        if (b.bindObject) {
            b.bindObject(made[b.target]);
            continue;
        }
        if (b.componentType == "Transform") {
            if (b.accepts(made[b.target]->transform())) b.bindComponent(made[b.target]->transform());
            continue;
        }
        const TypeInfo* want = b.componentType.empty() ? nullptr : TypeRegistry::Get().Find(b.componentType);
        // Applies the same tests in the same order as Resolve, so the first fitting component of
        // the object is bound and the rest are left.
        for (Component* c : comps[b.target])
            if ((!want || c->typeInfo()->IsA(*want)) && b.accepts(c)) {
                b.bindComponent(c);
                break;
            }
    }
    // Activation last, in file order, so Awake sees every reference bound; activeSelf is set
    // here so that children are not woken early by their parents' activation.
    for (size_t i = 0; i < objects_.size(); ++i) made[i]->activeSelf_ = objects_[i].active;
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].parent < 0) {
            // Template roots are left out of the result, though ApplyActivation is called for them
            // as well.
            if (!objects_[i].isTemplate) roots.push_back(made[i]);
            engine.ApplyActivation(*made[i]);
        }
    return roots;
}

}  // namespace platform
