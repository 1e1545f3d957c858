/*
 * Turns member pointers into type-erased readers, writers, copiers and callers stored in a
 * TypeInfo. RegisterType fills the entry and lets the class's Reflect describe itself through a
 * TypeBuilder. Each field's type selects a FieldCodec, and the two codecs here handle references
 * to game objects and to components. Later use goes through the stored functions, which cast back
 * to T.
 */
#pragma once
// Registering a component class: RegisterType<T, Base>("Name") runs T::Reflect(TypeBuilder<T>&).
#include <string>
#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

template <>
struct FieldCodec<Ref<GameObject>> {
    static bool Read(const json& j, Ref<GameObject>& v, FieldReadContext& ctx, std::string& e) {
        v.reset();
        if (j.is_null()) return true;
        // The callback holds a reference to v, so v must stay at the same address until it has
        // been called.
        return ctx.ReadObjectRef(j, [&v](GameObject* g) { v = Ref<GameObject>(g); }, e);
    }
    // Only the name is written, as {"ref": "Door"}; an empty reference becomes null.
    static json Write(const Ref<GameObject>& v) { return v ? json{{"ref", v->name()}} : json(); }
    static void Copy(const Ref<GameObject>& s, Ref<GameObject>& d, const FieldCopyContext& ctx) {
        d = Ref<GameObject>(static_cast<GameObject*>(ctx.Map(s.get())));
    }
};

// Chosen for Component and classes derived from it. The type test passed to the context lets it
// tell a suitable component from others before anything is assigned.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(const json& j, Ref<T>& v, FieldReadContext& ctx, std::string& e) {
        v.reset();
        if (j.is_null()) return true;
        return ctx.ReadComponentRef(
            j, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
            [&v](Component* c) { v = Ref<T>(dynamic_cast<T*>(c)); }, e);
    }
    static json Write(const Ref<T>& v) { return v ? json{{"ref", v->name()}} : json(); }
    static void Copy(const Ref<T>& s, Ref<T>& d, const FieldCopyContext& ctx) {
        // The context works on Object pointers, so the result goes back through Component before
        // the dynamic_cast. A mapped component of another type leaves the copy empty.
        Object* mapped = s ? ctx.Map(static_cast<Component*>(s.get())) : nullptr;
        d = Ref<T>(mapped ? dynamic_cast<T*>(static_cast<Component*>(mapped)) : nullptr);
    }
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(const std::string& name, F T::*member) {
        // Fields are appended, so their order follows the calls in Reflect and a repeated name
        // adds a second entry.
        info_.fields.push_back(FieldInfo{
            name,
            [member](void* self, const json& j, FieldReadContext& ctx, std::string& e) {
                return FieldCodec<F>::Read(j, static_cast<T*>(self)->*member, ctx, e);
            },
            [member](const void* self) { return FieldCodec<F>::Write(static_cast<const T*>(self)->*member); },
            [member](const void* s, void* d, const FieldCopyContext& ctx) {
                FieldCodec<F>::Copy(static_cast<const T*>(s)->*member, static_cast<T*>(d)->*member, ctx);
            }});
        return *this;
    }

    // The parameter type of the member selects the overload, and with it the ArgKind and the
    // Variant accessor: a void(int) member is stored as ArgKind::Int and receives v.asInt().
    TypeBuilder& method(const std::string& name, void (T::*m)()) {
        return add(name, ArgKind::None, [m](T& t, const Variant&) { (t.*m)(); });
    }
    TypeBuilder& method(const std::string& name, void (T::*m)(bool)) {
        return add(name, ArgKind::Bool, [m](T& t, const Variant& v) { (t.*m)(v.asBool()); });
    }
    TypeBuilder& method(const std::string& name, void (T::*m)(int)) {
        return add(name, ArgKind::Int, [m](T& t, const Variant& v) { (t.*m)(v.asInt()); });
    }
    TypeBuilder& method(const std::string& name, void (T::*m)(float)) {
        return add(name, ArgKind::Float, [m](T& t, const Variant& v) { (t.*m)(v.asFloat()); });
    }
    TypeBuilder& method(const std::string& name, void (T::*m)(const std::string&)) {
        return add(name, ArgKind::String, [m](T& t, const Variant& v) { (t.*m)(v.asString()); });
    }
    TypeBuilder& method(const std::string& name, void (T::*m)(std::string)) {
        return add(name, ArgKind::String, [m](T& t, const Variant& v) { (t.*m)(v.asString()); });
    }
    TypeBuilder& method(const std::string& name, void (T::*m)(GameObject*)) {
        return add(name, ArgKind::Object, [m](T& t, const Variant& v) { (t.*m)(v.asObject()); });
    }
    // Kept in a map of its own because the caller needs the returned Coroutine, which method
    // entries discard by being void.
    TypeBuilder& sequence(const std::string& name, Coroutine (T::*s)()) {
        info_.sequences[name] = [s](Component& c) { return (static_cast<T&>(c).*s)(); };
        return *this;
    }

private:
    template <class Fn>
    TypeBuilder& add(const std::string& name, ArgKind kind, Fn fn) {
        // The cast to T is unchecked, so the caller must pass a component that really is a T.
        // Registering a name again replaces the earlier entry.
        info_.methods[name] = MethodInfo{kind, [fn](Component& c, const Variant& v) { fn(static_cast<T&>(c), v); }};
        return *this;
    }
    TypeInfo& info_;
};

// An inherited Reflect taking TypeBuilder<Base>& does not match, since TypeBuilder<T> is unrelated
// to it. Such a class registers no fields of its own.
template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) { T::Reflect(b); };

// Registers T under `name` with its fields and methods; bases register first.
template <class T, class Base = Component>
TypeInfo& RegisterType(const std::string& name) {
    static_assert(std::is_base_of_v<Base, T>);
    TypeInfo& info = TypeRegistry::Get().Add(name, std::type_index(typeid(T)));
    // Looked up once, here, so the base has to be in the registry already.
    info.base = TypeRegistry::Get().Find(std::type_index(typeid(Base)));
    // Abstract classes and those without a default constructor get no factory from this call.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.callbacks = CallbacksOf<T>();
    // The field functions cast void* straight to T*, so the pointer must be adjusted to T first. A
    // base's fields need the base's own self.
    info.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    // Clearing first keeps a second registration from doubling the fields.
    info.fields.clear();
    info.methods.clear();
    info.sequences.clear();
    // Only the class's own Reflect: a base's fields are found through info.base.
    if constexpr (HasReflect<T>) {
        TypeBuilder<T> b(info);
        T::Reflect(b);
    }
    return info;
}

}  // namespace platform
