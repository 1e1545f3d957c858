/*
 * Gives objects a slot in a shared table and takes it back, so that handles can detect a removed
 * target. Freed slots form a linked list that is used up before the table grows.
 */
#include "platform/core/Object.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

Object::~Object() { ReleaseHandle(); }

void Object::AcquireHandle() {
    if (!hasHandle()) HandleTable::Acquire(this, handleIndex_, handleGeneration_);
}

void Object::ReleaseHandle() {
    if (hasHandle()) {
        HandleTable::Release(handleIndex_);
        // Generation 0 means no handle, which makes a repeated release harmless.
        handleGeneration_ = 0;
    }
}

void HandleTable::Acquire(Object* o, uint32_t& index, uint32_t& generation) {
    if (freeHead_ == UINT32_MAX) {
        if (size_ == capacity_) {
            uint32_t cap = capacity_ ? capacity_ * 2 : 4096;
            // Growth may move the slots, so no Slot pointer or reference may be held across
            // Acquire.
            auto* grown = static_cast<Slot*>(std::realloc(slots_, sizeof(Slot) * cap));
            if (!grown) throw std::bad_alloc();
            slots_ = grown;
            capacity_ = cap;
        }
        new (&slots_[size_]) Slot{};
        index = size_++;
    } else {
        index = freeHead_;
        // A free slot keeps the next free index in its object field.
        freeHead_ = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(slots_[index].object));
    }
    Slot& s = slots_[index];
    s.object = o;
    generation = s.generation;
    ++live_;
}

void HandleTable::Release(uint32_t index) {
    Slot& s = slots_[index];
    // The new generation makes old handles miss. It skips 0 on wrap-around.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.object = reinterpret_cast<Object*>(static_cast<uintptr_t>(freeHead_));
    freeHead_ = index;
    --live_;
}

}  // namespace platform
