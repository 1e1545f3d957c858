/*
 * Each enabling empties the label and starts a coroutine that types from a copy, so later edits to
 * message1 wait for the next enabling.
 */
#include "hud/AutoType.h"

namespace game {

void AutoType::OnEnable() {
    message = message1;
    if (guiText) guiText->text.clear();
    StartCoroutine(TypeText());
}

platform::Coroutine AutoType::TypeText() {
    co_await platform::WaitForSeconds(StartTime);
    for (char c : message) {
        if (guiText) guiText->text += c;
        co_await platform::NextFrame{};
        co_await platform::WaitForSeconds(letterPause);
    }
}

}  // namespace game
