#pragma once
// Reveals a text the scene gives it into a label, after a first wait, one
// character per frame and letterPause.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace game {

class AutoType : public platform::Behaviour {
public:
    float letterPause = 0.2f;
    float StartTime = 0.5f;
    platform::Ref<platform::Text> guiText;
    std::string message1;

    void OnEnable() override;

    static void Reflect(platform::TypeBuilder<AutoType>& t) {
        t.field("letterPause", &AutoType::letterPause)
            .field("StartTime", &AutoType::StartTime)
            .field("guiText", &AutoType::guiText)
            .field("message1", &AutoType::message1);
    }

private:
    platform::Coroutine TypeText();
    std::string message;
};

}  // namespace game
