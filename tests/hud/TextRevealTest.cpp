// The text reveal components on small scenes: the objective's wording and pace,
// its typing sound, and the three general reveals; LiveScene beside them.
#include "HudFixture.h"
#include "hud/AutoType.h"
#include "hud/LiveScene.h"
#include "hud/Typing.h"
#include "hud/TypingText.h"
#include "platform/audio/RecordingAudioBackend.h"

namespace hudtest {
namespace {

using game::TypingText;

// Each string is compared whole, so its odd blanks count: level 5 wants three before the number
// and level 4 none before the word. The kill number shows in the rows up to level 15. From level
// 16 on it leaves no trace: the 9 passed there appears nowhere in the text. The time works the
// other way round. Level 16 gets 99 and still says 2 Mins, while levels 19, 23 and 29 print their
// seconds, 90.5 with its fraction and 180 without one.
TEST(ObjectiveText, WordingPerLevel) {
    struct Case {
        int level, kills;
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 3, 0, "Kill The Wild Animals 3 Loin With In 2 Mins"},
        {4, 2, 0, "Kill The Wild Animals 2Rhinoceros  With In 2 Mins"},  // no blank before the word
        {5, 5, 0, "Kill The Wild Animals   5 Stag  With In 2 Mins"},
        {15, 3, 0, "Kill The Wild Animals  3 Elephant that are showing on your world map With In 2 Mins"},
        {16, 9, 99,
         "Welcome to the forest Hunt The Wild Animals2 Pigs, 1 Beer and 1 Boar that are showing on your world map  "
         "With In 2 Mins"},
        {19, 0, 180,
         "Welcome to the forest Hunt The Wild Animals2 Lion, 2 Stag, 1 Wolf and 2 Boar that are showing on your "
         "world map With In 180 Seconds"},
        {23, 0, 90.5f,
         "Welcome to the forest Hunt The Wild Animals 1 Elephant, 2 Fox, 1 Lion and 1 Wolf that are showing on your "
         "world map With In 90.5 Seconds"},
        {29, 0, 300,
         "Welcome to the forest Hunt The Wild Animals 2 Elephant, 1 Hippo, 1 Pig, 1 Rhino, 1 Wolf, 2 Lion, 1 Boar "
         "and 1 Deer  that are showing on your world map With In 300 Seconds"},
    };
    for (const Case& c : cases) EXPECT_EQ(TypingText::Objective(c.level, c.kills, c.seconds), c.text) << c.level;
    // The table above covers both end levels, 0 and 29, and these two calls sit one step outside
    // them. A level without a text must give a result that tests false, whatever the kills and
    // seconds.
    EXPECT_FALSE(TypingText::Objective(-1, 3, 120));
    EXPECT_FALSE(TypingText::Objective(30, 3, 120));
}

class Reveal : public HudFixture {
protected:
    // Find sees only active objects, and its result is used unchecked, so the named object must be
    // active when this is called.
    platform::Text* Label(const std::string& name) { return Find(name)->GetComponent<platform::Text>(); }
    // Dereferences the recording backend unchecked, so it works only while the audio system runs
    // on that backend.
    platform::RecordingAudioBackend& audio() { return *platform::AudioSystem::Get().recording(); }
    // Matches a part of the clip's path, so a caller can leave out the folder and the extension.
    // The count covers the whole recording, not just the plays since the last call.
    size_t Plays(const std::string& clipFragment) {
        size_t n = 0;
        for (const auto& p : audio().plays()) n += p.clip.find(clipFragment) != std::string::npos;
        return n;
    }
};

TEST_F(Reveal, TheObjectiveTypesOneCharacterPerFrameWithItsSoundAndStartsTheWorld) {
    // Starts from an almost stopped clock, so that the check for 1 below can only pass if
    // ShowDlgBar itself set the world going.
    platform::Time::timeScale = 0.0000001f;
    LoadText(R"({"objects": [
      {"name": "Label", "components": [{"type": "Text"},
        {"type": "AudioSource", "fields": {"clip": {"asset": "sounds/typing_click.wav"}, "playOnAwake": false}},
        {"type": "TypingText", "fields": {"DlgBar_Text": {"ref": "Label"}, "audio": {"ref": "Label"}}}]}]})");
    auto* typing = Find("Label")->GetComponent<TypingText>();
    typing->SetEnabled(false);  // the test gives the message itself
    typing->ShowDlgBar("Go on");
    EXPECT_FLOAT_EQ(platform::Time::timeScale, 1.f);
    EXPECT_EQ(Label("Label")->text, "G");  // the first at once
    Step(1);
    EXPECT_EQ(Label("Label")->text, "Go");
    EXPECT_EQ(Plays("typing_click"), 2u);  // restarted for each character
    typing->sounoff();
    EXPECT_FALSE(Find("Label")->GetComponent<platform::AudioSource>()->isPlaying());
    // Three characters are left, the blank, the o and the n, so five frames leave two to spare.
    // The text must still finish with its sound off, which shows that sounoff does not end the
    // typing.
    Step(5);
    EXPECT_EQ(Label("Label")->text, "Go on");
    EXPECT_EQ(Plays("typing_click"), 2u);  // silent from sounoff on
}

// The empty prefix is a step of its own: "Go" passes through "", "G" and "Go", each held for
// typingDelay. The checks after the start delay fall about 0.05 s apart to catch one prefix each.
TEST_F(Reveal, TyperWaitsItsStartThenShowsLongerPrefixesAndClearDataEmptiesTheLabel) {
    LoadText(R"({"objects": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "old"}},
                                                                {"type": "Typing"}]}]})");
    auto* typing = Find("Label")->GetComponent<game::Typing>();
    typing->typingDelay = 0.05f;
    typing->Typer("Go", 1.f);
    // Stops just short of the 1 s start delay. Until that has run out the label must keep its old
    // text.
    StepSeconds(0.95, 0.01);
    EXPECT_EQ(Label("Label")->text, "old");
    StepSeconds(0.1, 0.01);
    EXPECT_EQ(Label("Label")->text, "");
    StepSeconds(0.05, 0.01);
    EXPECT_EQ(Label("Label")->text, "G");
    StepSeconds(0.05, 0.01);
    EXPECT_EQ(Label("Label")->text, "Go");
    StepSeconds(0.1, 0.01);  // its last wait
    typing->Typer("Again", 0.f);
    // With no start delay and 0.05 s a prefix, 0.12 s is enough for at least one letter, so
    // ClearData has something to empty.
    StepSeconds(0.12, 0.01);
    typing->ClearData();
    // ClearData does not act within the call. The letters are still there right after it and gone
    // one frame later, so code that reads the label in the same frame sees the old text.
    EXPECT_NE(Label("Label")->text, "");
    Step(1, 0.01);
    EXPECT_EQ(Label("Label")->text, "");
    // "Again" has six prefixes with the empty one, about 0.3 s in all. A reveal still running
    // would have refilled the label well within this second.
    StepSeconds(1.0, 0.01);
    EXPECT_EQ(Label("Label")->text, "");  // the reveal was stopped
}

// Both objects start inactive, because it is the switch to active that begins each reveal.
// UITextTypeWriter retypes the label's own text, "abc", while AutoType drops the label's "x" and
// types its message1.
TEST_F(Reveal, TypeWriterAndAutoTypeRevealWhenEnabled) {
    LoadText(R"({"objects": [
      {"name": "Writer", "active": false, "components": [{"type": "Text", "fields": {"text": "abc"}},
                                                           {"type": "UITextTypeWriter"}]},
      {"name": "Auto", "active": false, "components": [{"type": "Text", "fields": {"text": "x"}},
        {"type": "AutoType", "fields": {"guiText": {"ref": "Auto"}, "message1": "hi", "StartTime": 0.5, "letterPause": 0.2}}]}]})");
    platform::GameObject* writer = nullptr;
    platform::GameObject* autoType = nullptr;
    // Find passes over inactive objects, so the two are picked out of the engine's full list
    // instead.
    for (auto& go : engine->objects()) {
        if (go->name() == "Writer") writer = go.get();
        if (go->name() == "Auto") autoType = go.get();
    }
    writer->SetActive(true);
    autoType->SetActive(true);
    EXPECT_EQ(writer->GetComponent<platform::Text>()->text, "a");
    EXPECT_EQ(autoType->GetComponent<platform::Text>()->text, "");
    // AutoType waits 0.5 s and then 0.2 s between letters, so the checks at 0.3, 0.6 and 0.9 s
    // fall before the "h", between the two letters, and after the "i".
    StepSeconds(0.3, 0.01);
    EXPECT_EQ(writer->GetComponent<platform::Text>()->text, "abc");  // 0.125 s a character
    EXPECT_EQ(autoType->GetComponent<platform::Text>()->text, "");   // still in its first wait
    StepSeconds(0.3, 0.01);
    EXPECT_EQ(autoType->GetComponent<platform::Text>()->text, "h");
    StepSeconds(0.3, 0.01);
    EXPECT_EQ(autoType->GetComponent<platform::Text>()->text, "hi");
}

// The group starts inactive and the camera active, the opposite of what switching LiveScene on
// must give, so each check sees a real change. Find doubles as the test for active, since it
// returns nothing for an object that is switched off.
TEST_F(Reveal, LiveSceneSwitchesItsGroupAgainstTheCamera) {
    LoadText(R"({"objects": [
      {"name": "A", "active": false}, {"name": "B", "active": false}, {"name": "C", "active": false},
      {"name": "Cam"},
      {"name": "Live", "active": false, "components": [{"type": "LiveScene", "fields": {
          "live": [{"ref": "A"}, {"ref": "B"}, {"ref": "C"}], "Camera1": {"ref": "Cam"}}}]}]})");
    platform::GameObject* live = nullptr;
    for (auto& go : engine->objects())
        if (go->name() == "Live") live = go.get();
    live->SetActive(true);
    for (const char* n : {"A", "B", "C"}) EXPECT_TRUE(Find(n)) << n;
    EXPECT_FALSE(Find("Cam"));
    // Switching off must undo both halves: the group goes and the camera comes back.
    live->SetActive(false);
    for (const char* n : {"A", "B", "C"}) EXPECT_FALSE(Find(n)) << n;
    EXPECT_TRUE(Find("Cam"));
}

}  // namespace
}  // namespace hudtest
