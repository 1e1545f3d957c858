// A run recorded with its input plays again to the same world, second by second; a changed input
// is caught at the first second it shows, with the object that moved differently.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/app/FrameJournal.h"
#include "platform/core/Outside.h"
#include "platform/core/Random.h"
#include "platform/device/FileRequest.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

// Goes where the keys, the mouse and a finger say, with a little of the seeded randomness.
class Walker : public Behaviour {
public:
    // Each frame draws one random number, so two runs agree only if they start from the same seed
    // and run the same number of frames. The position builds up from frame to frame, and a
    // difference made once therefore stays visible in later frames.
    void Update() override {
        Vector3 p = transform()->position();
        p.x += Input::GetAxis("Mouse X") * 0.1f + Random::Range(0.f, 0.01f);
        if (Input::GetKey(KeyCode::W)) p.z += Time::deltaTime * 3.f;
        // Nothing lowers the walker again when the finger lifts: a touch at y = 300 leaves it at
        // 300 * 0.001 = 0.3.
        if (Input::touchCount() > 0) p.y = Input::GetTouch(0).position.y * 0.001f;
        transform()->SetPosition(p);
    }
};

class ReplayTest : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        InputSystem::Reset();
        InputSystem::SetScreenSize(1280, 720);
        // The process id keeps test processes that run at the same time from writing to each
        // other's recording.
        file_ = std::filesystem::temp_directory_path() / ("wildscope_replay_" + std::to_string(::getpid()) + ".wsrec");
    }
    void TearDown() override {
        // These switches are static and outlive the fixture, so they are turned off here or they
        // would carry over into the next test in this process.
        InputSystem::SetRecording(false);
        SceneManager::deterministicLoads = false;
        FileRequest::deterministic = false;
        std::filesystem::remove(file_);
        SceneFixture::TearDown();
    }

    // A fresh world with one walker; the journal starts before the first frame, as in the program.
    GameObject* NewWorld(FrameJournal& journal) {
        // The scene manager is built on a reference to the engine, so it has to go first. Both are
        // reset before the new ones are made, because assigning make_unique directly would
        // construct the new engine while the old one still exists.
        scenes.reset();
        engine.reset();
        engine = std::make_unique<Engine>();
        scenes = std::make_unique<SceneManager>(*engine);
        InputSystem::Attach(*engine);
        // Each world gets a store of its own, so keys written in the recorded run do not reach the
        // replay unless the test writes them again.
        KeyValueStore::SetCurrent(KeyValueStore::OpenInMemory());
        std::string error;
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(journal.Start(error)) << error;
        GameObject* walker = Spawn("Walker");
        walker->AddComponent<Walker>();
        return walker;
    }

    // The player's hands: keys, mouse and a finger at set frames.
    static void Hands(int frame) {
        if (frame == 10) InputSystem::SetKey(KeyCode::W, true);
        if (frame == 70) InputSystem::SetKey(KeyCode::W, false);
        if (frame % 7 == 0) InputSystem::SetMouseDelta({3.f, 1.f});
        if (frame == 100) InputSystem::BeginTouch(0, {200.f, 300.f});
        if (frame == 130) InputSystem::EndTouch(0);
        if (frame == 150) InputSystem::PressButton("Fire1");
    }

    std::filesystem::path file_;
};

}  // namespace

TEST_F(ReplayTest, ARecordedRunPlaysAgainToTheSameWorld) {
    std::vector<Vector3> recorded;
    {
        // The journal lives in this block so that it is destroyed before the file is opened again
        // for replay.
        ReplayHeader h;
        h.seed = 77;
        h.scene = "none";
        std::string error;
        auto journal = FrameJournal::Record(file_, h, error);
        ASSERT_TRUE(journal) << error;
        GameObject* walker = NewWorld(*journal);
        keys().SetInt("Coins", 250);  // written during play: the digests carry it
        for (int f = 0; f < 200; ++f) {
            Hands(f);
            // An uneven clock, as a window gives.
            engine->Frame(journal->BeforeFrame(f % 3 == 0 ? 1.0 / 50.0 : 1.0 / 70.0));
            journal->AfterFrame(*engine);
            recorded.push_back(walker->transform()->position());
        }
    }
    std::string error;
    auto replay = FrameJournal::Replay(file_, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->header().seed, 77u);
    EXPECT_EQ(replay->frameCount(), 200);
    GameObject* walker = NewWorld(*replay);
    // The new world starts with an empty store. Without the same value here the digests would
    // differ although the walker moves correctly.
    keys().SetInt("Coins", 250);
    int f = 0;
    while (!replay->finished()) {
        engine->Frame(replay->BeforeFrame(1.0));  // the recorded seconds win over the live clock
        replay->AfterFrame(*engine);
        // ASSERT stops at the first differing frame, which is the useful one, since later
        // positions build on it.
        ASSERT_EQ(walker->transform()->position(), recorded[static_cast<size_t>(f)]) << "frame " << f;
        ++f;
    }
    EXPECT_EQ(f, 200);
    EXPECT_EQ(replay->departure(), "");
    // The recorded steps add up to about 3.24 s (67 of 1/50 s and 133 of 1/70 s), so a check each
    // second gives at least two comparisons.
    EXPECT_GE(replay->digestsCompared(), 2);
    EXPECT_NE(recorded.back().z, 0.f) << "the keys moved the walker";
}

TEST_F(ReplayTest, AChangedInputIsReportedAtTheSecondAndObjectWhereItDeparts) {
    {
        ReplayHeader h;
        h.scene = "none";
        std::string error;
        auto journal = FrameJournal::Record(file_, h, error);
        ASSERT_TRUE(journal) << error;
        NewWorld(*journal);
        for (int f = 0; f < 240; ++f) {
            Hands(f);
            engine->Frame(journal->BeforeFrame(1.0 / 60.0));
            journal->AfterFrame(*engine);
        }
    }
    // Move the mouse a little more in one frame of the third second.
    std::vector<std::string> lines;
    {
        std::ifstream in(file_);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    int frame = 0;
    bool changed = false;
    for (auto& l : lines) {
        if (l.empty() || l[0] != '[') continue;
        // Lines that start with a bracket are counted from 1, so the search begins at the 131st.
        // The next mouse movement from Hands is at f = 133 (19 * 7), about 2.2 s into the run.
        if (++frame > 130 && l.find("\"q\",3") != std::string::npos && !changed) {
            l.replace(l.find("3.0,1.0"), 7, "4.0,1.0");
            changed = true;
        }
    }
    // If the text of the recording changes and no line matches, the test stops here instead of
    // replaying an unedited file.
    ASSERT_TRUE(changed);
    {
        // The block closes the stream, which flushes the edited lines before the replay reads
        // them.
        std::ofstream out(file_, std::ios::trunc);
        for (const auto& l : lines) out << l << '\n';
    }
    std::string error;
    auto replay = FrameJournal::Replay(file_, error);
    ASSERT_TRUE(replay) << error;
    NewWorld(*replay);
    while (!replay->finished()) {
        engine->Frame(replay->BeforeFrame(1.0 / 60.0));
        replay->AfterFrame(*engine);
    }
    // The edit falls at about 2.2 s, so the end of the third second is the first check that can
    // show it. The extra mouse movement stays in the walker's x, which is why the walker is the
    // object named.
    EXPECT_NE(replay->departure().find("replay departs at second 3"), std::string::npos) << replay->departure();
    EXPECT_NE(replay->departure().find("Walker#0"), std::string::npos) << replay->departure();
}

// What a run reads from outside (the network, another thread's progress) is kept with its frame: the
// replay gets the recorded answers, whatever the world says now, and a run that asks otherwise than
// the recording departs at that frame.
TEST_F(ReplayTest, OutsideAnswersComeFromTheRecording) {
    // Online from frame 0, a check on another thread done at frame 5 and seen each frame until then.
    auto play = [](int frame, int64_t online, bool askTwice) {
        std::vector<int64_t> seen;
        seen.push_back(Outside::Ask("reachability", online));
        if (askTwice || frame < 6) seen.push_back(Outside::Ask("check.done", int64_t{frame >= 5}));
        return seen;
    };
    std::vector<std::vector<int64_t>> recorded;
    {
        ReplayHeader h;
        h.scene = "none";
        std::string error;
        auto journal = FrameJournal::Record(file_, h, error);
        ASSERT_TRUE(journal) << error;
        NewWorld(*journal);
        for (int f = 0; f < 90; ++f) {
            engine->Frame(journal->BeforeFrame(1.0 / 60.0));
            recorded.push_back(play(f, 2, false));
            journal->AfterFrame(*engine);
        }
    }
    EXPECT_EQ(Outside::Ask("reachability", 7), 7) << "a journal that went lets the world answer again";
    for (bool askTwice : {false, true}) {
        std::string error;
        auto replay = FrameJournal::Replay(file_, error);
        ASSERT_TRUE(replay) << error;
        NewWorld(*replay);
        int f = 0;
        for (; !replay->finished(); ++f) {
            engine->Frame(replay->BeforeFrame(1.0 / 60.0));
            const auto seen = play(f, 0, askTwice);  // offline now, and the check done at once
            if (!askTwice) {
                EXPECT_EQ(seen, recorded[static_cast<size_t>(f)]) << "frame " << f;
            }
            replay->AfterFrame(*engine);
        }
        if (!askTwice) {
            EXPECT_EQ(replay->departure(), "");
            EXPECT_EQ(f, 90);
        } else {
            EXPECT_NE(replay->departure().find("at frame 6: the run asks \"check.done\""), std::string::npos)
                << replay->departure();
        }
    }
}

TEST_F(ReplayTest, ADamagedRecordingIsRefusedWithItsLine) {
    struct Case {
        std::string text;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"", "empty"},
        {"{\"something\": 1}\n", "not a recording"},
        {"{\"wildscope_replay\":1,\"scene\":\"s\"}\n[0.1,[]]\n[0.1\n", "line 3"},
        {"{\"wildscope_replay\":1,\"scene\":\"s\"}\n[-1,[]]\n", "line 2"},
        {"{\"wildscope_replay\":1,\"scene\":\"s\"}\n[0.1,[],[[\"reachability\",\"yes\"]]]\n", "answer"},
        // Wrong kinds and numbers past their range: one error naming the line and field, never an abort.
        {"{\"wildscope_replay\":1,\"scene\":5}\n", "line 1: field \"scene\": expected a string"},
        {"{\"wildscope_replay\":\"1\",\"scene\":\"s\"}\n", "line 1: not a recording"},
        {"{\"wildscope_replay\":1,\"scene\":\"s\",\"width\":1e22}\n", "line 1: field \"width\": expected an integer 16..16384"},
        {"{\"wildscope_replay\":1,\"scene\":\"s\",\"seed\":-1}\n", "field \"seed\""},
        {"{\"wildscope_replay\":1,\"scene\":\"s\",\"game\":{\"level\":[1]}}\n", "field \"game.level\""},
        {"{\"wildscope_replay\":1,\"scene\":\"s\",\"keys\":{\"Coins\":3000000000}}\n", "field \"keys.Coins\""},
        {"{\"wildscope_replay\":1,\"scene\":\"s\"}\n{\"second\":1,\"keys\":\"zz\"}\n", "line 2: field \"keys\": expected a hash"},
        {"{\"wildscope_replay\":1,\"scene\":\"s\"}\n{\"second\":1,\"keys\":7}\n", "line 2: field \"keys\": expected a string"},
        {"{\"wildscope_replay\":1,\"scene\":\"s\"}\n{\"second\":2}\n{\"second\":2}\n", "line 3: field \"second\""},
        {"{\"wildscope_replay\":1,\"scene\":\"s\"}\n{\"second\":1,\"set\":{\"a#0\":[1,2,1e300]}}\n", "field \"set.a#0\""},
        {"{\"wildscope_replay\":1,\"scene\":\"s\"}\n{\"second\":1,\"timeScale\":\"x\"}\n", "field \"timeScale\""},
        {"{\"wildscope_replay\":1,\"scene\":\"s\"}\n[0.1,[[\"q\",0,70000,true,\"\",0,0,0,false,0,0]]]\n", "line 2: input events: entry 0"},
        {"{\"wildscope_replay\":1,\"scene\":\"s\"}\n[0.1,[[\"q\",0,4,true,\"\",1e300,0,0,false,0,0]]]\n", "line 2: input events: entry 0"},
        // Nesting is measured before parsing, so a deep frame neither recurses nor overflows the stack.
        {"{\"wildscope_replay\":1,\"scene\":\"s\"}\n[0.1," + std::string(65518, '[') + std::string(65518, ']') + "]\n",
         "line 2: nested deeper than"},
    };
    for (const auto& c : cases) {
        std::ofstream(file_, std::ios::trunc) << c.text;
        std::string error;
        EXPECT_FALSE(FrameJournal::Replay(file_, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(file_.filename().string()), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(InputSystem::QueueRecordedEvents("[[\"q\",99,0,false,\"\",0,0,0,false,0,0]]", error));
    EXPECT_NE(error.find("entry 0"), std::string::npos) << error;
}

// A saved string that is not UTF-8 (JSON holds only UTF-8) is recorded as hex and comes back byte for byte.
TEST_F(ReplayTest, SavedBytesThatAreNotUtf8RecordAndReplayExactly) {
    const std::string bytes = "caf\xe9 \xff\xfe", key = "k\xc3";
    {
        ReplayHeader h;
        h.scene = "s";
        std::string error;
        auto journal = FrameJournal::Record(file_, h, error);
        ASSERT_TRUE(journal) << error;
        KeyValueStore::SetCurrent(KeyValueStore::OpenInMemory());
        KeyValueStore::Current().SetString("GameId", bytes);
        KeyValueStore::Current().SetString(key, "v");
        KeyValueStore::Current().SetInt("Coins", 7);
        ASSERT_TRUE(journal->Start(error)) << error;
        InputSystem::SetRecording(false);
    }
    std::string error;
    auto replay = FrameJournal::Replay(file_, error);
    ASSERT_TRUE(replay) << error;
    KeyValueStore::SetCurrent(KeyValueStore::OpenInMemory());
    ASSERT_TRUE(replay->Start(error)) << error;
    EXPECT_EQ(KeyValueStore::Current().GetString("GameId"), bytes);
    EXPECT_EQ(KeyValueStore::Current().GetString(key), "v");
    EXPECT_EQ(KeyValueStore::Current().GetInt("Coins"), 7);
}
