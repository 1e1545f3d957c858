/*
 * Finds a field by name on an object's components through their type information, then reads or
 * writes it as JSON. Set and Get share FindField, so both reach the same component, and SelfOf
 * supplies the address the field works on. PlainValues is the context for writing and refuses
 * references and assets.
 */
#include "level/WidgetFields.h"

#include "platform/core/FieldContext.h"
#include "platform/core/TypeRegistry.h"

namespace game::widget {

namespace {

// Plain values only: references and assets are never written this way.
class PlainValues final : public platform::FieldReadContext {
public:
    bool ReadObjectRef(const nlohmann::json&, std::function<void(platform::GameObject*)>, std::string& e) override {
        e = "object references are not written at run time";
        return false;
    }
    bool ReadComponentRef(const nlohmann::json&, std::function<bool(platform::Component*)>,
                          std::function<void(platform::Component*)>, std::string& e) override {
        e = "component references are not written at run time";
        return false;
    }
    std::shared_ptr<const void> ReadAsset(const std::string&, std::type_index, std::string& e) override {
        e = "assets are not written at run time";
        return nullptr;
    }
};

// A null field means nothing was found; owner is the type that the field was listed under.
struct Found {
    platform::Component* component = nullptr;
    const platform::FieldInfo* field = nullptr;
    const platform::TypeInfo* owner = nullptr;
};

Found FindField(const platform::GameObject* go, const std::string& name) {
    if (!go) return {};
    for (const auto& c : go->components()) {
        const platform::TypeInfo* type = c->typeInfo();
        if (!type) continue;
        Found f;
        type->ForEachField([&](const platform::TypeInfo& owner, const platform::FieldInfo& fi) {
            // The walk has no early stop, so this test keeps the first match and ignores later
            // ones of the same name.
            if (!f.field && fi.name == name) {
                f.field = &fi;
                f.owner = &owner;
            }
        });
        if (f.field) {
            f.component = c.get();
            return f;
        }
    }
    return {};
}

// The field may belong to a base type, so the owner's own conversion is preferred to the plain
// component address.
void* SelfOf(const Found& f) {
    return f.owner && f.owner->self ? f.owner->self(f.component) : static_cast<void*>(f.component);
}

}  // namespace

bool Set(platform::GameObject* go, const std::string& field, const nlohmann::json& value) {
    Found f = FindField(go, field);
    if (!f.field) return false;
    PlainValues ctx;
    std::string error;
    // The error text is dropped; callers learn only whether the value was taken.
    return f.field->read(SelfOf(f), value, ctx, error);
}

std::optional<nlohmann::json> Get(const platform::GameObject* go, const std::string& field) {
    Found f = FindField(go, field);
    if (!f.field) return std::nullopt;
    return f.field->write(SelfOf(f));
}

bool IsClickable(const platform::GameObject* go) {
    auto v = Get(go, "interactable");
    // Only a boolean false counts as not clickable; a value of another type reads as clickable
    // too.
    return !v || !v->is_boolean() || v->get<bool>();
}

}  // namespace game::widget
