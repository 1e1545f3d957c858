/*
 * Keeps one TypeInfo per component class and finds it by registered name or by C++ type. byName_
 * owns the entries and byType_ only points at them, so both maps must change together. EnsureType
 * adds a class on first sight under a fallback name, and a later Add with the same C++ type
 * renames that entry. Lookups on a TypeInfo start at the class itself and climb the base chain.
 */
#include "platform/core/TypeRegistry.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    // The nearest class wins, so a field of a derived class hides one of the same name in a base.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(n);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

const std::function<Coroutine(Component&)>* TypeInfo::FindSequence(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->sequences.find(n);
        if (it != t->sequences.end()) return &it->second;
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Compares addresses, not names; a type counts as being itself.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void TypeInfo::ForEachField(const std::function<void(const TypeInfo&, const FieldInfo&)>& fn) const {
    if (base) base->ForEachField(fn);
    for (const auto& f : fields) fn(*this, f);
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Add(const std::string& name, std::type_index type) {
    auto known = byType_.find(type);
    if (known != byType_.end()) {
        TypeInfo* info = known->second;
        if (info->name != name) {
            // First seen through AddComponent under its C++ name; now registered properly.
            auto node = byName_.extract(info->name);
            // extract looks up the old name, so it has to run before this change. Moving the node
            // keeps the TypeInfo at its address, and pointers held in byType_ or as a base stay
            // valid.
            info->name = name;
            node.key() = name;
            byName_.insert(std::move(node));
        }
        return *info;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = type;
    TypeInfo* raw = info.get();
    byName_[name] = std::move(info);
    byType_[type] = raw;
    return *raw;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [n, t] : byName_) out.push_back(t.get());
    return out;
}

const TypeInfo& EnsureType(std::type_index type, const char* fallbackName,
                           std::function<std::unique_ptr<Component>()> create, uint32_t callbacks,
                           std::function<void*(Component*)> self) {
    auto& reg = TypeRegistry::Get();
    // A known type is returned untouched; the other arguments count only on the first call.
    if (const TypeInfo* t = reg.Find(type)) return *t;
    TypeInfo& info = reg.Add(fallbackName, type);
    info.create = std::move(create);
    info.callbacks = callbacks;
    info.self = std::move(self);
    return info;
}

}  // namespace platform
