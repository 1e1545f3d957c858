#pragma once
// Reveals a text given by a call: after a start delay the label shows a prefix
// one character longer every typingDelay, from empty to the whole message.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace game {

class Typing : public platform::Behaviour {
public:
    std::string message = "Hello World";
    platform::Ref<platform::Text> textComp;
    float startdelay = 2.f;
    float typingDelay = 0.01f;

    void Awake() override;
    void Typer(const std::string& msg, float startTime);
    void ClearData();

    static void Reflect(platform::TypeBuilder<Typing>& t) {
        t.field("message", &Typing::message)
            .field("startdelay", &Typing::startdelay)
            .field("typingDelay", &Typing::typingDelay)
            .method("ClearData", &Typing::ClearData);
    }

private:
    platform::Coroutine TypeIn();
    platform::Coroutine ClearNextFrame();

    platform::CoroutineId typing_{};
    platform::Ref<platform::AudioSource> source;  // not used
};

}  // namespace game
