/*
 * Types a message into the Text on the same object by coroutine; ClearData stops the latest typing
 * and empties the label a frame later.
 */
#include "hud/Typing.h"

#include "platform/core/GameObject.h"

namespace game {

void Typing::Awake() { textComp = GetComponent<platform::Text>(); }

void Typing::Typer(const std::string& msg, float startTime) {
    startdelay = startTime;
    message = msg;
    typing_ = StartCoroutine(TypeIn());
}

platform::Coroutine Typing::TypeIn() {
    co_await platform::WaitForSeconds(startdelay);
    // The bound includes size(), so "Hi" takes three steps: empty, "H" and "Hi".
    for (size_t n = 0; n <= message.size(); ++n) {
        if (textComp) textComp->text = message.substr(0, n);
        co_await platform::WaitForSeconds(typingDelay);
    }
}

void Typing::ClearData() {
    StopCoroutine(typing_);
    StartCoroutine(ClearNextFrame());
}

platform::Coroutine Typing::ClearNextFrame() {
    co_await platform::NextFrame{};
    if (textComp) textComp->text.clear();
}

}  // namespace game
