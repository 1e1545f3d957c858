/*
 * Defines the members that turn a raw GameObject pointer into a Ref and back.
 */
#include "platform/core/Variant.h"

#include "platform/core/GameObject.h"

namespace platform {

Variant::Variant(GameObject* v) : v_(Ref<GameObject>(v)) {}
GameObject* Variant::asObject() const { return std::get<Ref<GameObject>>(v_).get(); }

}  // namespace platform
