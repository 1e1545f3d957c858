#pragma once
// A remembered dynamic_cast from Component to T. Across this game's shared libraries a failed
// dynamic_cast compares type names, and the scene searches cast every component of thousands of
// objects each frame; whether (and at which offset) a dynamic type converts to T never changes.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"

namespace platform {

template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        struct Slot {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = 0;  // kNo: the type does not convert
        };
        constexpr std::ptrdiff_t kNo = PTRDIFF_MIN;
        constexpr std::size_t kSlots = 256;  // more than the game's component types
        thread_local Slot table[kSlots];     // loads read scenes on their own thread
        const std::type_info* type = &typeid(*c);
        std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
        for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) % kSlots) {
            Slot& s = table[i];
            if (s.type == type) {
                if (s.offset == kNo) return nullptr;
                return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset);
            }
            if (!s.type) {
                T* t = dynamic_cast<T*>(c);
                s.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNo;
                s.type = type;
                return t;
            }
        }
        return dynamic_cast<T*>(c);
    }
}

}  // namespace platform
