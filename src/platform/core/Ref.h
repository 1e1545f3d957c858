/*
 * Stores a slot index and generation instead of a pointer, and asks HandleTable again at each
 * access. A target that leaves the world therefore empties existing handles without being told
 * about them.
 */
#pragma once
// Weak handle to a game object or component: reads as empty once its target has been removed.
#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // An object without a handle gives an empty Ref, even if it joins the world later.
    Ref(T* p) {
        if (p && p->hasHandle()) {
            index_ = p->handleIndex();
            generation_ = p->handleGeneration();
        }
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(HandleTable::Lookup(index_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // Compares current targets, so two stale handles are equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    void reset() { index_ = generation_ = 0; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace platform
