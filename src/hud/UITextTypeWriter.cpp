/*
 * Each enable takes the label's current text as the story, blanks the label and lets a coroutine
 * append it again, stopping if the label goes away.
 */
#include "hud/UITextTypeWriter.h"

#include "platform/core/GameObject.h"

namespace game {

void UITextTypeWriter::OnEnable() {
    txt = GetComponent<platform::Text>();
    if (!txt) return;
    story = txt->text;
    txt->text.clear();
    StartCoroutine(PlayText());
}

platform::Coroutine UITextTypeWriter::PlayText() {
    for (char c : story) {
        if (!txt) co_return;
        txt->text += c;
        co_await platform::WaitForSeconds(kPerCharacter);
    }
}

}  // namespace game
