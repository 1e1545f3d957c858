#pragma once
// Writes the level's objective into the objective panel, one character at a
// time, at the start of every level, and sets the world moving (the timer froze
// it at creation).
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace game {

class TypingText : public platform::Behaviour {
public:
    float TimePause = 0.0001f;  // game seconds between characters: one per frame
    platform::Ref<platform::Text> DlgBar_Text;
    platform::Ref<platform::AudioSource> audio;
    bool audiooff = true;       // true: the typing sound plays for each character

    void Start() override;
    void ShowDlgBar(const std::string& messege);
    void sounoff();

    // The objective of `level` with its kill target and time limit; nothing
    // outside the levels 0..29.
    static std::optional<std::string> Objective(int level, int kills, float seconds);
    const std::string& revealedSoFar() const { return Complete_Text; }

    static void Reflect(platform::TypeBuilder<TypingText>& t);

private:
    platform::Coroutine Reveal();

    std::string Complete_Text;
    std::vector<char> CharText;
};

}  // namespace game
