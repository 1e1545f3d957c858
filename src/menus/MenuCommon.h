#pragma once
// Small helpers the menu screens share: the click sound and showing or hiding scene objects that
// may be unset.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game::menus {

using ObjectRef = platform::Ref<platform::GameObject>;

// Plays the screen's click sound, if it has one.
void Click(const platform::Ref<platform::AudioSource>& sound);
// Plays the click sound of the object named "ButtonClickSound" in the running scene.
void ClickNamed();
void Show(const ObjectRef& object, bool on);
void ShowAll(const std::vector<ObjectRef>& objects, bool on);
// The object's child `index`, or null.
platform::GameObject* Child(const ObjectRef& object, size_t index);

}  // namespace game::menus
