/*
 * Turns a call described by names into a real one, in stages: the target object, the optional
 * component type, the first component that has the method, then the argument. A stage that fails
 * logs a warning and returns false before anything is called, so true means the method was called.
 * UiEvent::Invoke goes through here for each binding and ignores the result, so one broken binding
 * does not stop the next.
 */
#include "platform/ui/UiBinding.h"

#include <spdlog/spdlog.h>

namespace platform {

void UiBinding::Reflect(StructFields<UiBinding>& f) {
    f.field("target", &UiBinding::target)
        .field("component", &UiBinding::component)
        .field("method", &UiBinding::method)
        .field("argument", &UiBinding::argument)
        .field("boolArgument", &UiBinding::boolArgument)
        .field("intArgument", &UiBinding::intArgument)
        .field("floatArgument", &UiBinding::floatArgument)
        .field("stringArgument", &UiBinding::stringArgument);
}

bool InvokeBinding(const UiBinding& b, const Variant& value, const std::string& owner) {
    GameObject* go = b.target.get();
    if (!go) {
        spdlog::warn("UI {}: binding to {}.{}: the target object is gone or was never set", owner, b.component,
                     b.method);
        return false;
    }
    const TypeInfo* want = nullptr;
    if (!b.component.empty()) {
        want = TypeRegistry::Get().Find(b.component);
        if (!want) {
            spdlog::warn("UI {}: binding to {}.{}: no component type \"{}\"", owner, go->name(), b.method,
                         b.component);
            return false;
        }
    }
    Component* receiver = nullptr;
    const MethodInfo* method = nullptr;
    for (const auto& c : go->components()) {
        const TypeInfo* t = c->typeInfo();
        // With no component name in the binding, want is null and the method name alone decides;
        // components without type info are passed over.
        if (!t || (want && !t->IsA(*want))) continue;
        if (const MethodInfo* m = t->FindMethod(b.method)) {
            receiver = c.get();
            method = m;
            break;
        }
    }
    if (!method) {
        spdlog::warn("UI {}: binding to {}: no method \"{}\" on {}", owner, go->name(), b.method,
                     b.component.empty() ? "any of its components" : b.component);
        return false;
    }
    Variant arg;
    // None leaves arg default-constructed. Value passes on the event's own value, which UiEvent
    // fills in only when it has exactly one argument.
    switch (b.argument) {
        case BindingArgument::None: break;
        case BindingArgument::Bool: arg = Variant(b.boolArgument); break;
        case BindingArgument::Int: arg = Variant(b.intArgument); break;
        case BindingArgument::Float: arg = Variant(b.floatArgument); break;
        case BindingArgument::String: arg = Variant(b.stringArgument); break;
        case BindingArgument::Value: arg = value; break;
    }
    // This has to come before the call, and it can only be asked once the method is found and the
    // argument chosen.
    if (!arg.FitsParameter(method->parameter)) {
        spdlog::warn("UI {}: binding to {}.{}: the method does not take the bound argument", owner, go->name(),
                     b.method);
        return false;
    }
    method->call(*receiver, arg);
    return true;
}

}  // namespace platform
