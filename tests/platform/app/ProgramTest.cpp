// The wildscope program run the three ways, as a player or a script would start it.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/AssetCache.h"
#include "platform/render/GpuContext.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  // Stays -1 if the child could not be started or was ended by a signal, a value no normal exit
  // status can take.
  int code = -1;
  std::string output;  // stdout and stderr together
};

// Runs args[0] without a shell, the arguments as given.
Result run(std::vector<std::string> args, const fs::path& outFile) {
  // The pointers lead into the strings of args, which is a copy owned by this call and must not
  // change before execv. The list has to end in a null pointer.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // Opened in the child, so the test program's own output is not redirected. Both descriptors
    // share one file position, so stdout and stderr follow one another instead of overwriting.
    std::FILE* f = std::fopen(outFile.c_str(), "w");
    if (f) {
      dup2(fileno(f), 1);
      dup2(fileno(f), 2);
    }
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit ends the child without running the exit handlers it
    // inherited from the test program, and 127 is what shells report for a command that cannot be
    // run.
    _exit(127);
  }
  Result r;
  int status = 0;
  // Waiting comes before reading, so the file holds the child's whole output.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
  std::ifstream in(outFile);
  r.output.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("wildscope_program_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers from an earlier run are cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Puts the program in front and the data folder behind the given arguments, so saved state stays
  // inside the test's own folder. Runs within one test share that folder. The output file is
  // rewritten by each run, but Result keeps its own copy.
  Result wildscope(std::vector<std::string> args) {
    args.insert(args.begin(), WILDSCOPE_PROGRAM);
    args.insert(args.end(), {"--data", (dir_ / "data").string()});
    return run(std::move(args), dir_ / "output.txt");
  }
  // Tries a tiny offscreen context, so that tests which draw are skipped on a machine without a
  // usable device instead of failing.
  static bool haveGpu() {
    std::string error;
    return platform::GpuContext::createOffscreen(16, 16, error) != nullptr;
  }
  fs::path dir_;
};

TEST_F(Program, OffscreenScreenshotIsAPngOfTheAskedSize) {
  if (!haveGpu()) GTEST_SKIP() << "no EGL device";
  const fs::path png = dir_ / "shot.png";
  const Result r = wildscope({"--offscreen", "--scene", "demo", "--frames", "3", "--screenshot", png.string(),
                              "--width", "200", "--height", "120"});
  ASSERT_EQ(r.code, 0) << r.output;
  std::ifstream in(png, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // Decodes the whole picture, so a file that is cut short or not an image fails here, before the
  // size is compared.
  auto image = platform::AssetCache::LoadTextureFromMemory(bytes.data(), bytes.size(), "shot.png");
  ASSERT_TRUE(image) << image.error;
  EXPECT_EQ(image->width, 200);
  EXPECT_EQ(image->height, 120);
  // The demo scene draws something: the picture is not one flat colour.
  const glm::vec4 corner = image->Pixel(0, 0);
  // Samples every tenth pixel both ways, 12 rows of 20, or 240 points. More than 20 must differ
  // clearly from the corner.
  int differing = 0;
  for (int y = 0; y < 120; y += 10)
    for (int x = 0; x < 200; x += 10)
      if (glm::length(image->Pixel(x, y) - corner) > 0.1f) ++differing;
  EXPECT_GT(differing, 20);
}

TEST_F(Program, RefusedRunsSayWhyAndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Named in the first case only, yet its absence is checked after every run.
  const fs::path png = dir_ / "never.png";
  const std::vector<Case> cases = {
      {{"--offscreen", "--scene", "no_such_scene", "--screenshot", png.string()}, "no_such_scene"},
      {{"--headless", "--scene", "no_such_scene", "--frames", "1"}, "refused"},
      {{"--headless", "--offscreen"}, "excludes"},
  };
  for (const Case& c : cases) {
    const Result r = wildscope(c.args);
    EXPECT_NE(r.code, 0) << c.args[0] << " " << c.args[1];
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(png));
  }
}

TEST_F(Program, HeadlessDemoRunsClean) {
  const Result r = wildscope({"--headless", "--scene", "demo", "--frames", "30"});
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("scene \"demo\", 30 frames"), std::string::npos) << r.output;
  // The leading space matters: without it, "10 errors" would match as well.
  EXPECT_NE(r.output.find(" 0 errors"), std::string::npos) << r.output;
}

// Without --scene the game opens the first scene of the build list it has, never the demo.
TEST_F(Program, BareProgramOpensTheGame) {
  const Result r = wildscope({"--headless", "--frames", "2"});
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output.find("scene \"demo\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("scene \"brenk_"), std::string::npos) << r.output;
}

// What a user types by mistake gets one line saying what is wrong and exit code 2;
// --help shows each mode with an example.
TEST_F(Program, CommandLineMistakesGetOneLineAndExitCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The nan cases need a check of their own: it reads as a valid floating-point number, and
  // comparisons with it are false, so a plain range test can let it through.
  const std::vector<Case> cases = {
      {{"--frames", "-5"}, "--frames"},
      {{"--frames", "many"}, "--frames"},
      {{"--dt", "0"}, "--dt"},
      {{"--dt", "nan"}, "--dt"},
      {{"--attract-after", "nan"}, "--attract-after"},
      {{"--width", "9"}, "--width"},
      {{"--offscreen"}, "--offscreen needs --screenshot"},
      {{"--headless", "--screenshot", "x.png"}, "--screenshot needs --offscreen"},
      {{"--no-such-flag"}, "--no-such-flag"},
  };
  for (const Case& c : cases) {
    const Result r = wildscope(c.args);
    // Code 2 stands for a request that cannot be accepted, as opposed to 1, which the failed
    // writes further down return.
    EXPECT_EQ(r.code, 2) << c.args[0] << ": " << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    // Exactly one line break, so a usage text printed after the message would fail.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_LT(r.output.size(), 200u) << "no 300-digit range: " << r.output;
  }
  const Result help = wildscope({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* example : {"wildscope --headless --frames", "wildscope --offscreen --frames",
                              "window (default)", "XDG_DATA_HOME"})
    EXPECT_NE(help.output.find(example), std::string::npos) << example << "\n" << help.output;
}

// A run recorded headless plays again to the same outcome, and offscreen as numbered pictures.
TEST_F(Program, ARecordedRunReplaysHeadlessAndAsFrames) {
  const fs::path rec = dir_ / "run.wsrec";
  // The number of frames comes back in the texts expected from the replay below, so the two have
  // to be changed together.
  Result r = wildscope({"--headless", "--scene", "brenk_GamePlay", "--level", "0", "--start", "--frames", "130",
                        "--width", "160", "--height", "90", "--record", rec.string()});
  ASSERT_EQ(r.code, 0) << r.output;
  // No scene, level or frame count is given: the replay has to take them from the recording.
  r = wildscope({"--headless", "--replay", rec.string()});
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("replay: 130 frames, 2 digests matched the recording"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("scene \"brenk_GamePlay\", 130 frames"), std::string::npos) << r.output;

  // Without a mode the program would open a window, which a replay refuses as a mistake on the
  // command line.
  r = wildscope({"--replay", rec.string()});
  EXPECT_EQ(r.code, 2) << "a replay plays headless or offscreen: " << r.output;

  // The skip comes after the headless half, so a machine without a device still checks recording
  // and replay.
  if (!haveGpu()) GTEST_SKIP() << "no EGL device";
  const fs::path demo = dir_ / "demo.wsrec";
  ASSERT_EQ(wildscope({"--headless", "--scene", "demo", "--frames", "4", "--width", "64", "--height", "36", "--record",
                       demo.string()}).code, 0);
  r = wildscope({"--offscreen", "--replay", demo.string(), "--frames-dir", (dir_ / "frames").string()});
  ASSERT_EQ(r.code, 0) << r.output;
  // Pictures are numbered from 1 with six digits. The fixed zeros in the name hold for a single
  // digit, which four frames stay within.
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(fs::exists(dir_ / "frames" / ("frame_00000" + std::to_string(i) + ".png")));
  // A replay must end with its recording and not draw a frame more.
  EXPECT_FALSE(fs::exists(dir_ / "frames" / "frame_000005.png"));
}

// Writes that fail say so and exit non-zero; nothing ends in an abort or passes for a whole file.
// /dev/full refuses every write the way a full disk does.
TEST_F(Program, FailedWritesSaySoAndExitNonZero) {
  Result r = wildscope({"--headless", "--scene", "demo", "--frames", "20", "--record", "/dev/full"});
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("cannot write the recording"), std::string::npos) << r.output;

  // A recording whose start options are of the wrong kind is refused with its field.
  std::ofstream(dir_ / "level.wsrec") << "{\"wildscope_replay\":1,\"scene\":\"demo\",\"game\":{\"level\":\"x\"}}\n";
  // The recording parses as JSON but gives the level as text. That is a bad request, hence code 2,
  // and the message has to name both line and field.
  r = wildscope({"--headless", "--replay", (dir_ / "level.wsrec").string()});
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("line 1: field \"game.level\""), std::string::npos) << r.output;

  if (!haveGpu()) GTEST_SKIP() << "no EGL device";
  // The temporary stream closes at the end of this statement, so the file exists before the
  // program starts. A plain file stands where a folder is needed, so no frame can be written into
  // it.
  std::ofstream(dir_ / "afile") << "x";
  r = wildscope({"--offscreen", "--scene", "demo", "--frames-dir", (dir_ / "afile").string()});
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("cannot write frames into"), std::string::npos) << r.output;
  r = wildscope({"--offscreen", "--scene", "demo", "--frames", "2", "--screenshot", "/dev/full"});
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("cannot write PNG"), std::string::npos) << r.output;
  // The message of success must not appear after a failed write.
  EXPECT_EQ(r.output.find("wrote"), std::string::npos) << r.output;
}

// The window needs a display; a virtual one serves when the machine has it.
TEST_F(Program, WindowRunsAndQuitsCleanlyOnAVirtualDisplay) {
  if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "no virtual display (xvfb-run) on this machine";
  // Calls run directly, because the wrapper has to come first and the program follows among its
  // arguments. The option -a picks a free display number, and the wrapper passes on the program's
  // exit code. With no mode given, the program opens its window.
  const Result r = run({"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x720x24", WILDSCOPE_PROGRAM, "--frames",
                        "20", "--data", (dir_ / "data").string()},
                       dir_ / "window.txt");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("scene \"brenk_"), std::string::npos) << "the game, not the demo: " << r.output;
}

}  // namespace
