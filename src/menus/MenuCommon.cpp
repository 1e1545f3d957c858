/*
 * Null-tolerant wrappers around scene objects: an unset reference is skipped, so screens can call
 * them on optional fields without checking first.
 */
#include "menus/MenuCommon.h"

#include "platform/core/Transform.h"

namespace game::menus {

void Click(const platform::Ref<platform::AudioSource>& sound) {
    if (auto* s = sound.get()) s->Play();
}

void ClickNamed() {
    if (auto* go = platform::GameObject::Find("ButtonClickSound"))
        if (auto* s = go->GetComponent<platform::AudioSource>()) s->Play();
}

void Show(const ObjectRef& object, bool on) {
    if (auto* go = object.get()) go->SetActive(on);
}

void ShowAll(const std::vector<ObjectRef>& objects, bool on) {
    for (const auto& o : objects) Show(o, on);
}

// The index is checked before GetChild, so a button built without a padlock or marker yields null.
platform::GameObject* Child(const ObjectRef& object, size_t index) {
    auto* go = object.get();
    if (!go || index >= go->transform()->childCount()) return nullptr;
    return go->transform()->GetChild(index)->gameObject();
}

}  // namespace game::menus
