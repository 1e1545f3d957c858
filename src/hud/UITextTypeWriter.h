#pragma once
// Reveals its own label's text, one character each 0.125 s, every time it is enabled.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace game {

class UITextTypeWriter : public platform::Behaviour {
public:
    static constexpr float kPerCharacter = 0.125f;

    void OnEnable() override;

    static void Reflect(platform::TypeBuilder<UITextTypeWriter>&) {}

private:
    platform::Coroutine PlayText();

    platform::Ref<platform::Text> txt;
    std::string story;
};

}  // namespace game
