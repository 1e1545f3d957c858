#pragma once
// Base of everything a handle can point at: game objects and components.
#include <cstdint>
#include <string>

namespace platform {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint32_t handleIndex() const { return handleIndex_; }
    uint32_t handleGeneration() const { return handleGeneration_; }
    bool hasHandle() const { return handleGeneration_ != 0; }

    // Engine internals: a handle is taken when the object joins the world and dropped when it leaves.
    void AcquireHandle();
    void ReleaseHandle();

private:
    uint32_t handleIndex_ = 0;
    uint32_t handleGeneration_ = 0;
};

// Slot table behind Ref<T>: index + generation, so a stale handle reads as empty.
class HandleTable {
public:
    static Object* Lookup(uint32_t index, uint32_t generation) {
        if (index >= size_) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.object : nullptr;
    }
    static size_t LiveCount() { return live_; }

private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static void Acquire(Object* o, uint32_t& index, uint32_t& generation);
    static void Release(uint32_t index);
    static inline Slot* slots_ = nullptr;
    static inline uint32_t size_ = 0;
    static inline uint32_t capacity_ = 0;
    static inline uint32_t freeHead_ = UINT32_MAX;
    static inline size_t live_ = 0;
};

}  // namespace platform
