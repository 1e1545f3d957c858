#pragma once
// Reflection: every component class registers its name, base, fields, by-name methods and
// by-name timed sequences once. Scene loading, Instantiate, delayed calls, messages and UI
// bindings all go through this one registry.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Variant.h"

namespace platform {

class Component;

struct FieldInfo {
    std::string name;
    std::function<bool(void* self, const json& j, FieldReadContext& ctx, std::string& error)> read;
    std::function<json(const void* self)> write;
    std::function<void(const void* src, void* dst, const FieldCopyContext& ctx)> copy;
};

struct MethodInfo {
    ArgKind parameter = ArgKind::None;
    std::function<void(Component&, const Variant&)> call;
};

// Which per-frame callbacks a class overrides; the frame loop only visits those.
enum CallbackBits : uint32_t {
    kCallUpdate = 1,
    kCallFixedUpdate = 2,
    kCallLateUpdate = 4,
    kCallOnGUI = 8,
    kCallOnWillRenderObject = 16,
    kCallOnBecameInvisible = 32,
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, MethodInfo> methods;
    std::unordered_map<std::string, std::function<Coroutine(Component&)>> sequences;
    uint32_t callbacks = 0;

    const FieldInfo* FindField(const std::string& n) const;
    const MethodInfo* FindMethod(const std::string& n) const;
    const std::function<Coroutine(Component&)>* FindSequence(const std::string& n) const;
    bool IsA(const TypeInfo& other) const;
    // Every field of this class and its bases, bases first, each with the class that owns it.
    void ForEachField(const std::function<void(const TypeInfo& owner, const FieldInfo&)>& fn) const;
    // Converts a component of this class into the pointer its own fields expect.
    std::function<void*(Component*)> self;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    TypeInfo& Add(const std::string& name, std::type_index type);
    std::vector<const TypeInfo*> All() const;

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// Fields of a plain struct used inside components (level rows, zoom steps, ...).
template <class S>
class StructFields {
public:
    template <class F>
    StructFields& field(const std::string& name, F S::*member);
    std::vector<FieldInfo> fields;
};

template <class S>
struct FieldCodec<S, std::enable_if_t<ReflectedStruct<S>>> {
    static const std::vector<FieldInfo>& Fields() {
        static const std::vector<FieldInfo> f = [] {
            StructFields<S> b;
            S::Reflect(b);
            return b.fields;
        }();
        return f;
    }
    static bool Read(const json& j, S& v, FieldReadContext& ctx, std::string& e) {
        if (!j.is_object()) {
            e = "expected an object";
            return false;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = nullptr;
            for (const auto& fi : Fields())
                if (fi.name == it.key()) f = &fi;
            if (!f) {
                e = "unknown field \"" + it.key() + "\"";
                return false;
            }
            if (!f->read(&v, it.value(), ctx, e)) {
                e = it.key() + ": " + e;
                return false;
            }
        }
        return true;
    }
    static json Write(const S& v) {
        json o = json::object();
        for (const auto& f : Fields()) o[f.name] = f.write(&v);
        return o;
    }
    static void Copy(const S& s, S& d, const FieldCopyContext& ctx) {
        for (const auto& f : Fields()) f.copy(&s, &d, ctx);
    }
};

template <class S>
template <class F>
StructFields<S>& StructFields<S>::field(const std::string& name, F S::*member) {
    fields.push_back(FieldInfo{
        name,
        [member](void* self, const json& j, FieldReadContext& ctx, std::string& e) {
            return FieldCodec<F>::Read(j, static_cast<S*>(self)->*member, ctx, e);
        },
        [member](const void* self) { return FieldCodec<F>::Write(static_cast<const S*>(self)->*member); },
        [member](const void* s, void* d, const FieldCopyContext& ctx) {
            FieldCodec<F>::Copy(static_cast<const S*>(s)->*member, static_cast<S*>(d)->*member, ctx);
        }});
    return *this;
}

}  // namespace platform
