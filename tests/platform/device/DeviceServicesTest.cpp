/*
 * Exercises file loading, network state, address opening and application state against real
 * temporary files and captured log text. A file request may still be loading when its constructor
 * returns, so tests wait for it before they judge its result. The reachability override, the
 * address opener's settings, the quit flag and the streaming folder are static state that outlives
 * a test, so tests put them back to a known value. Accepted addresses are listed in record mode
 * and handed to a started program in system mode.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "platform/device/Application.h"
#include "platform/device/FileRequest.h"
#include "platform/device/Reachability.h"
#include "platform/device/UrlOpener.h"
#include "platform/device/TestSupport.h"

namespace {

using namespace platform;
using testing::HasSubstr;
using wildscope_test::LogCapture;
using wildscope_test::TempDir;
using wildscope_test::WriteFile;

namespace fs = std::filesystem;

// Polls like the frame loop does, one "frame" per millisecond.
void PollUntilDone(const FileRequest& request) {
  // The bound makes a stuck request fail after at least 60 seconds of sleeping instead of hanging
  // the run.
  for (int frame = 0; frame < 60000 && !request.IsDone(); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A failed ASSERT returns from this helper alone, so the caller still goes on to its own
  // expectations.
  ASSERT_TRUE(request.IsDone());
}

TEST(FileRequest, ReadsPathsAndFileAddresses) {
  TempDir dir;
  const fs::path file = dir.path() / "My Splash.jpg";
  // The length 8 is needed because of the zero byte: from a bare literal the string would end
  // after the first three bytes.
  const std::string bytes("\xFF\xD8\xFF\x00jpeg", 8);
  WriteFile(file, bytes);
  const std::string abs = file.string();
  // The name on disk has a real space, so this form loads only if the request decodes %20.
  const std::string escaped = (dir.path() / "My%20Splash.jpg").string();

  // The start-up screen builds "file:///" + an absolute path.
  for (const std::string& address :
       {abs, "file://" + abs, "file:///" + abs, "file://localhost" + abs, "FILE://" + escaped}) {
    FileRequest request(address);
    PollUntilDone(request);
    EXPECT_EQ(request.Error(), "") << address;
    EXPECT_EQ(request.Text(), bytes) << address;
  }
}

TEST(FileRequest, ReportsErrorsNamingTheFile) {
  TempDir dir;
  struct Case {
    std::string address;
    std::string error;
  };
  const Case cases[] = {
      {(dir.path() / "missing.jpg").string(), "cannot open " + (dir.path() / "missing.jpg").string()},
      {"file://" + dir.path().string(), "it is a folder"},
      {"http://example.invalid/x.jpg", "unsupported address http://example.invalid/x.jpg"},
      {"file://otherhost/x.jpg", "unsupported address"},
      {"", "unsupported address"},
  };
  for (const auto& c : cases) {
    FileRequest request(c.address);
    PollUntilDone(request);
    EXPECT_THAT(request.Error(), HasSubstr(c.error)) << c.address;
    EXPECT_TRUE(request.Bytes().empty());
  }
}

TEST(FileRequest, ResultsReadEmptyUntilDone) {
  TempDir dir;
  WriteFile(dir.path() / "a", std::string(1 << 20, 'a'));
  FileRequest request((dir.path() / "a").string());
  if (!request.IsDone()) {
    EXPECT_TRUE(request.Bytes().empty());
    EXPECT_EQ(request.Error(), "");
  }
  request.Wait();
  EXPECT_EQ(request.Bytes().size(), 1u << 20);
}

TEST(Reachability, OverrideWinsAndClears) {
  for (auto value : {NetworkReachability::NotReachable, NetworkReachability::ViaCarrierData,
                     NetworkReachability::ViaLocalAreaNetwork}) {
    Reachability::SetOverride(value);
    EXPECT_EQ(Reachability::Current(), value);
    EXPECT_EQ(Reachability::IsReachable(), value != NetworkReachability::NotReachable);
  }
  // An empty optional removes the override, so Current falls back to what the system reports.
  Reachability::SetOverride(std::nullopt);
  EXPECT_EQ(Reachability::Current(), Reachability::FromSystem());
  EXPECT_NE(Reachability::FromSystem(), NetworkReachability::ViaCarrierData);
}

class UrlOpenerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Record mode keeps a test from starting a real program; the two that need one switch to
    // System themselves.
    UrlOpener::SetMode(UrlOpener::Mode::Record);
    UrlOpener::ClearRecorded();
  }
  void TearDown() override {
    UrlOpener::SetMode(UrlOpener::Mode::Record);
    UrlOpener::SetProgram("xdg-open");
    UrlOpener::ClearRecorded();
  }
};

TEST_F(UrlOpenerTest, RecordsOnlyAllowedAddresses) {
  struct Case {
    const char* address;
    bool allowed;
  };
  // The scheme matches in either case, and https needs its two slashes where mailto does not.
  // Blanks, newlines, a leading dash and a missing scheme are refused even when the rest looks
  // like a web address.
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org/", true},
      {"HTTPS://example.org/", true},
      {"mailto:dev@example.org", true},
      {"market://details?id=com.example.game", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"https:example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n", false},
      {"example.org", false},
      {"", false},
      {"-https://x", false},
  };
  LogCapture log;
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(UrlOpener::Open(c.address), c.allowed) << c.address;
    if (c.allowed) expected.push_back(c.address);
  }
  EXPECT_EQ(UrlOpener::Recorded(), expected);
  EXPECT_THAT(log.Text(), HasSubstr("warning: Refused to open address 'javascript:alert(1)'"));
}

// The handler gets the address as one argument, untouched by any shell.
TEST_F(UrlOpenerTest, SystemModePassesTheAddressAsOneArgument) {
  TempDir dir;
  const fs::path out = dir.path() / "args.txt";
  setenv("URL_HANDLER_OUT", out.c_str(), 1);
  UrlOpener::SetProgram(std::string(WILDSCOPE_TEST_DIR) + "/fixtures/record_args.sh");
  UrlOpener::SetMode(UrlOpener::Mode::System);

  const std::string address = "https://example.org/a;touch${IFS}pwned&b=$(id)|`id`'\"";
  ASSERT_TRUE(UrlOpener::Open(address));
  // Open can return before the handler has written, so wait for the file, for at least 10 seconds
  // before giving up.
  for (int i = 0; i < 10000 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  unsetenv("URL_HANDLER_OUT");
  // A shell would have split at the semicolon and run the $(id) part, so the text would differ
  // from the address.
  EXPECT_EQ(wildscope_test::ReadFile(out), address + "\n");
  EXPECT_TRUE(UrlOpener::Recorded().empty());
}

TEST_F(UrlOpenerTest, MissingHandlerIsAClearError) {
  UrlOpener::SetProgram("/nonexistent/handler");
  UrlOpener::SetMode(UrlOpener::Mode::System);
  LogCapture log;
  EXPECT_FALSE(UrlOpener::Open("https://example.org/"));
  EXPECT_THAT(log.Text(), HasSubstr("error: Cannot open address https://example.org/: starting /nonexistent/handler failed"));
}

TEST(Application, QuitRequestAndStreamingFolder) {
  Application::ClearQuitRequest();
  EXPECT_FALSE(Application::IsQuitRequested());
  Application::Quit();
  // A second Quit adds nothing: one clear below is enough to drop the request.
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
  Application::ClearQuitRequest();
  EXPECT_FALSE(Application::IsQuitRequested());

  // Nothing fixed at build time: the folder comes from the content the game runs from.
  EXPECT_EQ(Application::StreamingAssetsPath(), fs::path());
  // The first root does not exist and is passed over; with no usable root, the result is an empty
  // path.
  EXPECT_EQ(Application::FindStreamingAssets({"/nonexistent", WILDSCOPE_BUILD_CONTENT}),
            fs::path(WILDSCOPE_BUILD_CONTENT) / "streaming");
  EXPECT_EQ(Application::FindStreamingAssets({"/nonexistent"}), fs::path());
  Application::SetStreamingAssetsPath("/opt/game/streaming");
  EXPECT_EQ(Application::StreamingAssetsPath(), fs::path("/opt/game/streaming"));
  // Put the folder back to empty, the state this test expects at its start.
  Application::SetStreamingAssetsPath({});
}

}  // namespace
