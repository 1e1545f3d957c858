#pragma once
// A call set up in a scene file: on this object, this component type, call this method with this
// argument. Made by name through the reflection registry.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/ui/UiEnums.h"

namespace platform {

struct UiBinding {
    Ref<GameObject> target;
    std::string component;  // type name; empty: the first component that has the method
    std::string method;
    BindingArgument argument = BindingArgument::None;
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0.f;
    std::string stringArgument;

    static void Reflect(StructFields<UiBinding>& f);
};

// Calls `b`, passing `value` when its argument is Value. A missing target, component or method,
// or an argument the method does not take, is a warning naming `owner`; nothing is called.
bool InvokeBinding(const UiBinding& b, const Variant& value, const std::string& owner);

// Scene bindings plus C++ listeners of one event.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Runs the bindings in order, then the listeners; `owner` names the control in warnings.
    void Invoke(const std::vector<UiBinding>& bindings, const std::string& owner, Args... args) const {
        Variant value;
        if constexpr (sizeof...(Args) == 1) value = Variant(args...);
        for (const auto& b : bindings) InvokeBinding(b, value, owner);
        auto copy = listeners_;  // a listener may add or clear listeners
        for (auto& fn : copy) fn(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace platform
