/*
 * Composes the objective sentence for the current level and types it into a label character by
 * character. Start looks up the one number the level's text may need, from the HUD's kill targets
 * or the level controller's time limits, and passes it to Objective, which picks the sentence.
 * ShowDlgBar stores that sentence in a member and starts Reveal, the coroutine that moves it into
 * the label on game time. The lookups read the live instances of those two components, so both
 * must be set before Start runs.
 */
#include "hud/TypingText.h"

#include <array>
#include <charconv>

#include <spdlog/spdlog.h>

#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/brenk_LevelsContoller.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSpeed.h"
#include "state/GlobalScripts.h"
#include "state/Levels.h"

namespace game {

namespace {

// The time limit as a decimal number in its shortest form (120, 90.5).
std::string Shortest(float v) {
    std::array<char, 32> buf{};
    // to_chars writes no terminating zero, so the string is built from the range up to end. The
    // to_string fallback would give six decimals, 90.500000 for 90.5.
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc{} ? std::string(buf.data(), end) : std::to_string(v);
}

constexpr const char* kWelcome = "Welcome to the forest Hunt The Wild Animals";
// Brings its own space at both ends, so the time can follow directly: "With In 120 Seconds".
constexpr const char* kOnMap = " that are showing on your world map With In ";

}  // namespace

std::optional<std::string> TypingText::Objective(int level, int kills, float seconds) {
    // The three prefixes differ only in their trailing spaces: one, two and three.
    const std::string a1 = "Kill The Wild Animals ", a2 = a1 + " ", a3 = a2 + " ";
    const std::string k = std::to_string(kills), t = Shortest(seconds), secs = " Seconds";
    const std::string welcome = kWelcome;
    switch (level) {
        // Levels 0 to 16 have the two minutes written into the text; the seconds argument has no
        // effect on them.
        case 0: return a1 + k + " Loin With In 2 Mins";
        case 1: return a2 + k + " Deer With In 2 Mins";
        case 2: return a2 + k + " Dino With In 2 Mins";
        case 3: return a3 + k + " Wolf With In 2 Mins";
        case 4: return a1 + k + "Rhinoceros  With In 2 Mins";
        case 5: return a3 + k + " Stag  With In 2 Mins";
        case 6: return a2 + k + " Boar  With In 2 Mins";
        case 7: return a2 + k + " Bear  With In 2 Mins";
        case 8: return a3 + k + " Zabra  With In 2 Mins";
        case 9: return a2 + k + " Loin  With In 2 Mins";
        case 10: return a1 + k + " Rhinoceros  With In 2 Mins";
        case 11: return a2 + k + " Zebra  With In 2 Mins";
        case 12: return a3 + k + " Hippo  With In 2 Mins";
        case 13: return a1 + k + " Bear  With In 2 Mins";
        case 14: return a2 + k + " Boar With In 2 Mins";
        case 15: return a2 + k + " Elephant that are showing on your world map With In 2 Mins";
        case 16:
            return welcome + "2 Pigs, 1 Beer and 1 Boar that are showing on your world map  With In 2 Mins";
        // Levels that share a text differ only in the time passed in.
        case 17:
        case 23: return welcome + " 1 Elephant, 2 Fox, 1 Lion and 1 Wolf" + kOnMap + t + secs;
        case 18:
        case 28: return welcome + " 2 Rhinoceros, 2 Elephants and 2 Hippopotamus" + kOnMap + t + secs;
        case 19: return welcome + "2 Lion, 2 Stag, 1 Wolf and 2 Boar" + kOnMap + t + secs;
        case 20:
        case 24: return welcome + " 1 Deer, 2 Elephant,2 Fox, 2 Zebra and 1 Lion" + kOnMap + t + secs;
        case 21:
        case 27: return welcome + " 2 Bear, 2 Boar, 1 Fox, 2 Wolf, 1 Zebra and 1 Lion" + kOnMap + t + secs;
        case 22:
            return welcome + " 2 Elephant, 1 Hippo, 1 Pig, 1 Rhino, 1 Wolf, 2 Lion, 1 Boar and 1 Deer" + kOnMap + t +
                   secs;
        case 25: return welcome + " 2 Lion, 2 Stag, 1 Wolf and 2 Boar" + kOnMap + t + secs;
        case 26: return welcome + " 2 Pigs, 1 Deer and 1 Boar" + kOnMap + t + secs;
        case 29:
            return welcome + " 2 Elephant, 1 Hippo, 1 Pig, 1 Rhino, 1 Wolf, 2 Lion, 1 Boar and 1 Deer " + kOnMap + t +
                   secs;
        default: return std::nullopt;
    }
}

void TypingText::Start() {
    const int level = GlobalScripts::CurrLevelIndex;
    if (Levels::KindOf(level) == Levels::Kind::Invalid) return;
    int kills = 0;
    float seconds = 0.f;
    // Only the texts that show a number need its table entry.
    if (level <= Levels::kHybrid) {
        const auto* hud = brenk_GamePlay_UI_Handler::instance.get();
        // The check covers the upper end only; a negative level has to be stopped by the KindOf
        // test above. After a failed lookup the text is still typed, with 0 as its number.
        if (hud && level < static_cast<int>(hud->kills.size())) kills = hud->kills[static_cast<size_t>(level)];
        else spdlog::error("TypingText: the HUD has no kill target for level {}", level);
    } else if (level > Levels::kFirstMission) {
        const auto* ctl = brenk_LevelsContoller::instance.get();
        if (ctl && level < static_cast<int>(ctl->TimeCount.size())) seconds = ctl->TimeCount[static_cast<size_t>(level)];
        else spdlog::error("TypingText: the level controller has no time limit for level {}", level);
    }
    if (auto message = Objective(level, kills, seconds)) ShowDlgBar(*message);
}

void TypingText::ShowDlgBar(const std::string& messege) {
    platform::WorldSpeed::Ask(1.f);
    // Reveal outlives this call, so it reads a member copy and not the caller's string.
    CharText.assign(messege.begin(), messege.end());
    Complete_Text.clear();
    if (DlgBar_Text) {
        DlgBar_Text->text.clear();
        DlgBar_Text->SetEnabled(true);
    }
    StartCoroutine(Reveal());
}

platform::Coroutine TypingText::Reveal() {
    // The waits below count game time: in a world at speed 0 the text would stop after its first
    // character, and at the pause speed of 0.001 a wait of 0.0001 lasts about 0.1 real seconds.
    platform::WorldSpeed::Ask(1.f);
    // One step is one byte, which suits the plain ASCII texts above; a multi-byte character would
    // appear in pieces.
    for (char c : CharText) {
        if (audiooff && audio) audio->Play();
        Complete_Text += c;
        if (DlgBar_Text) DlgBar_Text->text = Complete_Text;
        co_await platform::WaitForSeconds(TimePause);
    }
    co_await platform::WaitForSeconds(TimePause);
}

void TypingText::sounoff() {
    // Reveal tests the flag for each character, so the typing goes on silently from here, and
    // later messages stay silent until the flag is set again.
    audiooff = false;
    if (audio) audio->Stop();
}

void TypingText::Reflect(platform::TypeBuilder<TypingText>& t) {
    t.field("TimePause", &TypingText::TimePause)
        .field("DlgBar_Text", &TypingText::DlgBar_Text)
        .field("audio", &TypingText::audio)
        .field("audiooff", &TypingText::audiooff)
        .method("ShowDlgBar", &TypingText::ShowDlgBar)
        .method("sounoff", &TypingText::sounoff);
}

}  // namespace game
