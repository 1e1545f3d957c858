// The bot player through the real program: its command line, a level won from the start scene,
// and its runs recorded and replayed to the same world second by second.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bot/AutoPlayPlan.h"

namespace {

namespace fs = std::filesystem;

// The code stays -1 when the program could not be started or did not exit normally, so it never
// passes for a real exit code.
struct Outcome {
    int code = -1;
    std::string output;
};

// Runs the program through the shell and waits for it to end. Standard error is merged into the
// output, so messages from both streams can be searched in one string.
Outcome Wildscope(const std::string& args) {
    Outcome r;
    const std::string command = std::string(WILDSCOPE_PROGRAM) + " " + args + " 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    const int status = pclose(p);
    // A run ended by a signal has no exit code and is reported as -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(AutoPlayPlan, LevelsAndEnvironmentsFromTheCommandLine) {
    struct Case {
        const char* text;
        std::vector<int> levels;
    };
    // Ranges include both ends, and single levels and ranges can be mixed: "0,3,28-29" gives 0, 3,
    // 28 and 29.
    for (const Case& c : {Case{"7", {7}}, Case{"0-3", {0, 1, 2, 3}}, Case{"0,3,28-29", {0, 3, 28, 29}}}) {
        std::vector<int> out;
        std::string error;
        EXPECT_TRUE(bot::AutoPlayPlan::ParseLevels(c.text, out, error)) << c.text << ": " << error;
        EXPECT_EQ(out, c.levels) << c.text;
    }
    // 29 is the last level accepted, so 30 fails. Reversed or open ranges and empty items are
    // refused too, and the error must name the option.
    for (const char* bad : {"", "30", "-1", "3-1", "a", "1-", "2,,3"}) {
        std::vector<int> out;
        std::string error;
        EXPECT_FALSE(bot::AutoPlayPlan::ParseLevels(bad, out, error)) << bad;
        EXPECT_NE(error.find("--levels"), std::string::npos) << bad;
    }
    std::vector<bool> envs;
    std::string error;
    ASSERT_TRUE(bot::AutoPlayPlan::ParseEnvironments("snow,forest", envs, error));
    // Environments form the outer loop in the order given: snow 4, snow 5, forest 4, forest 5.
    const auto pairs = bot::AutoPlayPlan::Pairs(envs, {4, 5});
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_FALSE(pairs[0].forest);
    EXPECT_EQ(pairs[1].level, 5);
    EXPECT_TRUE(pairs[2].forest);
    EXPECT_FALSE(bot::AutoPlayPlan::ParseEnvironments("forest,desert", envs, error));
    EXPECT_NE(error.find("desert"), std::string::npos);

    // The same check through the real program: a bad level list ends with exit code 2.
    const Outcome r = Wildscope("--headless --autoplay --levels 31");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--levels"), std::string::npos) << r.output;
}

class BotRecording : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs side by side from sharing or deleting each
        // other's folder.
        dir_ = fs::temp_directory_path() / ("wildscope_bot_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Records the bot winning `args`, replays it with every digest matching, then nudges the bot's
    // first mouse motion and expects the replay to name the departure.
    void RecordReplayAndDepart(const std::string& args, const std::string& wonLine) {
        const fs::path rec = dir_ / "bot.wsrec";
        Outcome r = Wildscope("--headless --autoplay " + args + " --record " + rec.string());
        ASSERT_EQ(r.code, 0) << r.output;
        ASSERT_NE(r.output.find(wonLine), std::string::npos) << r.output;

        // The unchanged recording must replay first, so that the later departure can only come
        // from the edit.
        r = Wildscope("--headless --replay " + rec.string());
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("digests matched the recording"), std::string::npos) << r.output;

        std::vector<std::string> lines;
        {
            std::ifstream in(rec);
            for (std::string l; std::getline(in, l);) lines.push_back(l);
        }
        // The bot's first aim in the level, turned further: the replay departs there and stops.
        size_t changed = 0;
        for (size_t i = 1; i < lines.size() && !changed; ++i) {
            // Only lines that hold a JSON array are frames; their second element is the list of
            // events.
            if (lines[i].empty() || lines[i][0] != '[') continue;
            nlohmann::json frame = nlohmann::json::parse(lines[i]);
            auto& events = frame.at(1);
            if (!events.is_array()) continue;
            for (auto& e : events)
                if (e.is_array() && e.size() > 6 && e[0] == "q" && e[1] == 3) {  // a mouse motion
                    e[5] = e[5].get<double>() + 25.0;
                    lines[i] = frame.dump();
                    changed = i;
                    break;
                }
        }
        ASSERT_TRUE(changed) << "no mouse motion in the run";
        {
            // The inner block closes the file, so all of it is written out before the replay reads
            // it.
            std::ofstream out(rec, std::ios::trunc);
            for (const auto& l : lines) out << l << '\n';
        }
        r = Wildscope("--headless --replay " + rec.string());
        // Exit code 3 marks a replay that departs from its recording, where a matching one returns
        // 0.
        EXPECT_EQ(r.code, 3) << r.output;
        EXPECT_NE(r.output.find("replay departs at second"), std::string::npos) << r.output;
    }
    fs::path dir_;
};

TEST_F(BotRecording, ForestLevelZeroFromTheStartScene) {
    RecordReplayAndDepart("--levels 0", "autoplay: forest level 0 won");
}

// A fresh data folder: the consent panel, the menus and the level, with analytics switched on by
// the consent. The analytics check and the network are outside answers the replay must give back.
TEST_F(BotRecording, FromAFreshDataFolderThroughConsent) {
    RecordReplayAndDepart("--levels 0 --data " + (dir_ / "fresh").string(), "autoplay: forest level 0 won");
    EXPECT_TRUE(fs::exists(dir_ / "fresh" / "analytics.jsonl")) << "the recorded run never switched analytics on";
}

TEST_F(BotRecording, AMissionLevel) {
    // Starts straight in the gameplay scene, while the test above goes through the start scene.
    RecordReplayAndDepart("--scene brenk_GamePlay --level 16 --levels 16", "autoplay: forest level 16 won");
}

}  // namespace
