/*
 * Drives a saved-progress store that keeps integers and strings in an SQLite file through opening,
 * writing, closing and reopening. Many tests write through one store, destroy it and read through
 * a second, because a fresh store shows what really reached the disk. A damaged file is moved
 * aside and replaced, while a file that is merely out of reach stays put and the run's changes are
 * merged onto it later. An open store holds its folder, so a test must close one before the next
 * can be persistent there. Key rules and the current store are static, so tests that set them
 * clear or restore them.
 */
#include "platform/device/KeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <regex>

#include "platform/device/TestSupport.h"

namespace {

using platform::KeyValueStore;
using testing::HasSubstr;
using wildscope_test::LogCapture;
using wildscope_test::ReadFile;
using wildscope_test::TempDir;
using wildscope_test::WriteFile;

namespace fs = std::filesystem;

// The temporary folder belongs to the fixture object, so a test can close and reopen stores on the
// same files while other tests start from an empty folder.
class KeyValueStoreTest : public testing::Test {
 protected:
  // Uses EXPECT because a failed ASSERT cannot return from a function that has a result; callers
  // get the store even when it runs from memory.
  std::unique_ptr<KeyValueStore> OpenStore() {
    auto store = KeyValueStore::Open(dir_.path());
    EXPECT_TRUE(store->IsPersistent()) << store->OpenError();
    return store;
  }
  fs::path DbPath() const { return dir_.path() / KeyValueStore::kFileName; }

  // Runs SQL on a raw database file, for building bad fixtures.
  void RawSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // SQLite allocates the message, so it must be freed by SQLite's own function. On success the
    // pointer is still null, which sqlite3_free accepts.
    sqlite3_free(err);
    sqlite3_close(db);
  }

  TempDir dir_;
};

TEST_F(KeyValueStoreTest, AbsentKeysReadDefaultsAndKeysAreCaseSensitive) {
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("Coins"), 0);
  EXPECT_EQ(store->GetString("GameId"), "");
  // Asked after the reads above, so it also shows that reading a default does not create the key.
  EXPECT_FALSE(store->HasKey("Coins"));

  store->SetInt("Coins", 250);
  store->SetString("GameId", "pack/");
  EXPECT_EQ(store->GetInt("Coins"), 250);
  EXPECT_EQ(store->GetInt("coins"), 0);
  EXPECT_EQ(store->GetInt("COINS"), 0);
  EXPECT_EQ(store->GetString("gameid"), "");

  // A key holds one value; reading the other kind gives its default.
  EXPECT_EQ(store->GetString("Coins"), "");
  EXPECT_EQ(store->GetInt("GameId"), 0);
  // Writing the other kind replaces the value: the integer 250 is gone rather than kept beside the
  // string.
  store->SetString("Coins", "many");
  EXPECT_EQ(store->GetInt("Coins"), 0);
  EXPECT_EQ(store->GetString("Coins"), "many");
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopenUnchanged) {
  // If keys were pasted into the SQL text, the quote would end the literal and the rest would drop
  // the table. The key must come back as plain data.
  const std::string sqlKey = "x'); DROP TABLE kv; --";
  const std::map<std::string, std::int32_t> ints = {
      {"Unlocked", 3},
      {"unlocked", -7},
      {"ModeOpen", std::numeric_limits<std::int32_t>::max()},
      {"Coins", std::numeric_limits<std::int32_t>::min()},
      {sqlKey, 42},
      {"quote\"d 'key'", 1},
      {"", 9},
  };
  // The explicit lengths 7 and 3 keep the embedded zero bytes; without them the key would be just
  // "nul" and its value "a". An empty string is a stored value too.
  const std::map<std::string, std::string> strings = {
      {"GameId", "pack/"},
      {"Empty", ""},
      {"Sql", "'); DELETE FROM kv; --"},
      {"Unicode", "Schnee \xE2\x9D\x84 ok"},
      {std::string("nul\0key", 7), std::string("a\0b", 3)},
      {"Long", std::string(200000, 'z')},
  };
  {
    // The inner scope closes this store before the second one opens, so the values below come from
    // the file.
    auto store = OpenStore();
    for (const auto& [k, v] : ints) store->SetInt(k, 555);  // overwritten below
    for (const auto& [k, v] : ints) store->SetInt(k, v);
    for (const auto& [k, v] : strings) store->SetString(k, v);
    store->Flush();
  }
  auto store = OpenStore();
  for (const auto& [k, v] : ints) EXPECT_EQ(store->GetInt(k), v) << "key " << k;
  for (const auto& [k, v] : strings) EXPECT_EQ(store->GetString(k), v) << "key " << k;
  // The letter x is the part of the SQL-like key before its quote; a value here would mean the key
  // had been cut short.
  EXPECT_EQ(store->GetInt("x"), 0);
}

// A child process writes and is killed the moment the call returns; the
// next open must see every write.
TEST_F(KeyValueStoreTest, WriteSurvivesSigkillRightAfterTheCall) {
  {
    // Closed before the fork, so the child can hold the folder itself and inherits no open SQLite
    // connection.
    auto store = OpenStore();
    store->SetInt("Coins", 5);
  }
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto store = KeyValueStore::Open(dir_.path());
    // The child reports through its exit code, since a failed expectation in its copy of the test
    // would not reach the parent. _exit also skips the test program's exit handlers.
    if (!store->IsPersistent()) _exit(3);
    store->SetInt("Coins", 1234);
    store->SetString("GameId", "after");
    store->SetInt("Unlocked1", 7);
    // SIGKILL cannot be caught, so no destructor or flush runs; what the parent finds was written
    // by the Set calls themselves. The exit below is reached only if the signal fails, and then
    // the WIFSIGNALED check reports it.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("Coins"), 1234);
  EXPECT_EQ(store->GetString("GameId"), "after");
  EXPECT_EQ(store->GetInt("Unlocked1"), 7);
}

// One way to spoil the database: make puts the bad file at the given path before the store opens,
// and reason is text the warning must contain. PrintTo lets test output show the name instead of
// the object's raw bytes.
struct DamageCase {
  const char* name;
  std::function<void(KeyValueStoreTest&, const fs::path&)> make;
  const char* reason;
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

// Makes the protected RawSql public so that the lambdas in the case list can call it. They receive
// the base type, because DamageCase is declared before this class, and cast it back; that holds
// since the one caller passes a DamagedStoreTest.
class DamagedStoreTest : public KeyValueStoreTest, public testing::WithParamInterface<DamageCase> {
 public:
  using KeyValueStoreTest::RawSql;
};

TEST_P(DamagedStoreTest, IsMovedAsideAndStoreStartsFromDefaults) {
  GetParam().make(*this, DbPath());
  // Must be read before the store opens, because opening moves this file away and puts a new
  // database in its place.
  const std::string original = ReadFile(DbPath());

  LogCapture log;
  auto store = OpenStore();
  ASSERT_TRUE(store->IsPersistent());
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_EQ(store->GetInt("Coins"), 0);

  const fs::path aside = store->MovedAsidePath();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(aside.parent_path(), dir_.path());
  // The suffix is eight digits, a hyphen and six digits, with nothing after it for the first copy
  // in a folder.
  EXPECT_TRUE(std::regex_match(aside.filename().string(), std::regex(R"(progress\.db\.damaged-\d{8}-\d{6})")))
      << aside;
  // A plain true-or-false check keeps a failure from printing thousands of damaged bytes.
  EXPECT_TRUE(ReadFile(aside) == original) << "the damaged file must be kept as it was";

  const std::string text = log.Text();
  EXPECT_THAT(text, HasSubstr("warning: Saved progress " + DbPath().string() + " is damaged"));
  EXPECT_THAT(text, HasSubstr(GetParam().reason));
  EXPECT_THAT(text, HasSubstr(aside.string()));

  // The fresh database works and keeps its writes.
  store->SetInt("Coins", 10);
  // Destroy the store first; otherwise the reopen would find the folder held and fail to be
  // persistent.
  store.reset();
  EXPECT_EQ(OpenStore()->GetInt("Coins"), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStoreTest,
    testing::Values(
        DamageCase{"RandomBytes",
                   [](KeyValueStoreTest&, const fs::path& p) {
                     // The fixed seed gives the same bytes on each run, so a failure can be
                     // repeated.
                     std::mt19937 rng(7);
                     std::string bytes(8192, '\0');
                     for (char& c : bytes) c = static_cast<char>(rng());
                     WriteFile(p, bytes);
                   },
                   "not a database"},
        DamageCase{"ForeignTable",
                   [](KeyValueStoreTest& t, const fs::path& p) {
                     // A sound SQLite file that belongs to something else: it opens without error,
                     // so the check of its tables has to catch it.
                     static_cast<DamagedStoreTest&>(t).RawSql(p, "CREATE TABLE scores (name TEXT, points INT);"
                                                                 "INSERT INTO scores VALUES ('a', 1);");
                   },
                   "wrong schema"},
        DamageCase{"WrongColumns",
                   [](KeyValueStoreTest& t, const fs::path& p) {
                     // The table name fits but the columns do not, which shows that the store
                     // looks at the columns as well.
                     static_cast<DamagedStoreTest&>(t).RawSql(
                         p, "CREATE TABLE kv (k TEXT, v INT); PRAGMA user_version = 1;");
                   },
                   "wrong schema (kv columns k,v)"},
        DamageCase{"CorruptPages",
                   [](KeyValueStoreTest& t, const fs::path& p) {
                     {
                       // Fill a genuine database, then let the scope close it before the file is
                       // read back as raw bytes.
                       auto store = KeyValueStore::Open(p.parent_path());
                       for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), "value");
                     }
                     std::string bytes = ReadFile(p);
                     // More than 12288 bytes, so there is plenty of content beyond the first 4096
                     // for the loop below to spoil.
                     ASSERT_GT(bytes.size(), 3 * 4096u);
                     // Starting at 4096 leaves the SQLite header at the front whole, so the file
                     // still passes as a database. Bytes 4096, 4099, 4102 and so on are
                     // overwritten, and the damage shows when the content is read.
                     for (std::size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = '\x5a';
                     WriteFile(p, bytes);
                   },
                   "malformed"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(KeyValueStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  std::vector<fs::path> asides;
  for (char fill : {'A', 'B', 'C'}) {
    WriteFile(DbPath(), std::string(4096, fill));
    // The temporary store dies at the end of this statement, after its path was copied into the
    // list, so the folder is free again. The fresh database it made is then removed to make room
    // for the next damaged file.
    asides.push_back(KeyValueStore::Open(dir_.path())->MovedAsidePath());
    fs::remove(DbPath());
  }
  // Usually all three land within one second, so the names must differ.
  EXPECT_NE(asides[0], asides[1]);
  EXPECT_NE(asides[1], asides[2]);
  EXPECT_NE(asides[0], asides[2]);
  // Distinct names alone would not prove that the copies survived, so the contents are compared as
  // well.
  EXPECT_EQ(ReadFile(asides[0]), std::string(4096, 'A'));
  EXPECT_EQ(ReadFile(asides[1]), std::string(4096, 'B'));
  EXPECT_EQ(ReadFile(asides[2]), std::string(4096, 'C'));
}

// A folder the store cannot use: make prepares it below the given root and returns its path, and
// error is text expected in OpenError. needsNonRoot marks a case that relies on permission bits,
// which do not stop root.
struct UnusableFolderCase {
  const char* name;
  std::function<fs::path(const fs::path& root)> make;  // returns the data folder to use
  const char* error;
  bool needsNonRoot;
  friend void PrintTo(const UnusableFolderCase& c, std::ostream* os) { *os << c.name; }
};

class UnusableFolderTest : public testing::TestWithParam<UnusableFolderCase> {};

TEST_P(UnusableFolderTest, GivesClearErrorAndMemoryOnlyStore) {
  if (GetParam().needsNonRoot && geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  TempDir root;
  const fs::path folder = GetParam().make(root.path());

  LogCapture log;
  auto store = KeyValueStore::Open(folder);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(store->FilePath().empty());
  EXPECT_THAT(store->OpenError(), HasSubstr(GetParam().error));
  EXPECT_THAT(store->OpenError(), HasSubstr(folder.string()));
  // The error is logged word for word as OpenError gives it, so the player's log and the program
  // agree on the cause.
  EXPECT_THAT(log.Text(), HasSubstr("error: " + store->OpenError()));

  // The game goes on: writes are kept in memory for this run.
  store->SetInt("Coins", 3);
  EXPECT_EQ(store->GetInt("Coins"), 3);
  EXPECT_FALSE(fs::exists(folder / KeyValueStore::kFileName));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnusableFolderTest,
    testing::Values(UnusableFolderCase{"BelowAFile",
                                       [](const fs::path& root) {
                                         // A regular file stands where a parent folder is needed,
                                         // so creating the folder fails even for root.
                                         WriteFile(root / "file", "x");
                                         return root / "file" / "wildscope";
                                       },
                                       "cannot create data folder", false},
                    UnusableFolderCase{"ReadOnlyFolder",
                                       [](const fs::path& root) {
                                         fs::create_directory(root / "ro");
                                         // Read and execute still let the folder be listed and
                                         // entered; what is missing is the right to create files
                                         // in it.
                                         fs::permissions(root / "ro", fs::perms::owner_read | fs::perms::owner_exec);
                                         return root / "ro";
                                       },
                                       "is not writable", true}),
    [](const testing::TestParamInfo<UnusableFolderCase>& info) { return info.param.name; });

TEST(KeyValueStoreDataDir, ResolvesInOrderOfPrecedence) {
  using Env = std::map<std::string, std::string, std::less<>>;
  // An explicit folder wins, then WILDSCOPE_DATA_DIR, both used as given. XDG_DATA_HOME gets
  // "wildscope" appended, so "/xdg" becomes "/xdg/wildscope", but a relative value is passed over
  // in favour of HOME. With none of them the result is empty.
  struct Case {
    fs::path explicitDir;
    Env env;
    fs::path expected;
  };
  const Case cases[] = {
      {"/flag", {{"WILDSCOPE_DATA_DIR", "/env"}, {"HOME", "/home/u"}}, "/flag"},
      {"", {{"WILDSCOPE_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/env"},
      {"", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/wildscope"},
      {"", {{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/u"}}, "/home/u/.local/share/wildscope"},
      {"", {{"HOME", "/home/u"}}, "/home/u/.local/share/wildscope"},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    // Standing in for the environment keeps these cases independent of the machine. A missing name
    // gives nullopt, which is different from a variable set to an empty string.
    auto lookup = [&](std::string_view name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(KeyValueStore::ResolveDataDir(c.explicitDir, lookup), c.expected);
  }
}

TEST(KeyValueStoreDataDir, OpenWithoutFolderUsesTheEnvironmentVariable) {
  TempDir dir;
  const char* old = getenv("WILDSCOPE_DATA_DIR");
  // Copied at once, because the setenv below may invalidate the pointer from getenv. The pointer
  // itself is later used just to tell an unset variable from an empty one.
  std::string saved = old ? old : "";
  setenv("WILDSCOPE_DATA_DIR", (dir.path() / "sub").c_str(), 1);
  // The folder "sub" does not exist yet, so a persistent store also shows that Open creates it.
  auto store = KeyValueStore::Open();
  if (old) setenv("WILDSCOPE_DATA_DIR", saved.c_str(), 1); else unsetenv("WILDSCOPE_DATA_DIR");
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->FilePath(), dir.path() / "sub" / KeyValueStore::kFileName);
}

TEST(KeyValueStoreCurrent, FallsBackToMemoryWithWarningAndCanBeReplaced) {
  // Takes out whatever store was installed and keeps it, so that the last line can put it back.
  auto previous = KeyValueStore::SetCurrent(nullptr);
  {
    LogCapture log;
    KeyValueStore& fallback = KeyValueStore::Current();
    EXPECT_FALSE(fallback.IsPersistent());
    EXPECT_THAT(log.Text(), HasSubstr("warning: No saved-progress store was installed"));
    fallback.SetInt("Coins", 1);
    EXPECT_EQ(&KeyValueStore::Current(), &fallback);  // the same one, warned once
    // First and last match at the same position mean that the word appears once, so the second
    // call to Current did not warn again.
    EXPECT_EQ(log.Text().find("warning"), log.Text().rfind("warning"));
  }
  TempDir dir;
  auto installed = KeyValueStore::Open(dir.path());
  // Ownership moves into SetCurrent on the next line, so this plain pointer is what remains for
  // comparing addresses.
  KeyValueStore* raw = installed.get();
  // SetCurrent hands back the store it replaces, so the value written to the memory store can
  // still be read.
  auto fallback = KeyValueStore::SetCurrent(std::move(installed));
  EXPECT_EQ(fallback->GetInt("Coins"), 1);
  EXPECT_EQ(&KeyValueStore::Current(), raw);
  KeyValueStore::Current().SetInt("Coins", 2);
  EXPECT_EQ(raw->GetInt("Coins"), 2);
  KeyValueStore::SetCurrent(std::move(previous));
}

}  // namespace

namespace {

// Holds every free file descriptor (below a lowered limit) until released.
class ExhaustedFileTable {
 public:
  ExhaustedFileTable() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit low = saved_;
    // Lowering just the soft limit lets an unprivileged process raise it again in Release. It also
    // keeps the loop short: open fails once no number below 64 is free.
    low.rlim_cur = 64;
    setrlimit(RLIMIT_NOFILE, &low);
    for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) held_.push_back(fd);
  }
  ~ExhaustedFileTable() { Release(); }
  // Runs again from the destructor after a test has called it. Clearing the list matters, because
  // a second close could hit a number that has since been given to another file.
  void Release() {
    for (int fd : held_) close(fd);
    held_.clear();
    setrlimit(RLIMIT_NOFILE, &saved_);
  }

 private:
  rlimit saved_{};
  std::vector<int> held_;
};

}  // namespace

// Running out of file descriptors is the machine's trouble, not damage: the healthy file
// stays where it is, the game plays on from memory, and the next write that can open the
// file saves what memory holds on top of it.
TEST_F(KeyValueStoreTest, OpenFailureOfTheEnvironmentLeavesTheFileAndRetries) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own checks need file descriptors (they test memory through a pipe)";
#endif
  {
    auto store = OpenStore();
    store->SetInt("Coins", 40);
    store->SetString("GameId", "kept");
  }
  // Read while descriptors are still available, for comparison after the failed open.
  const std::string original = ReadFile(DbPath());
  LogCapture log;
  ExhaustedFileTable table;
  auto store = KeyValueStore::Open(dir_.path());
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(store->MovedAsidePath().empty());
  store->SetInt("Unlocked1", 1);  // still no descriptor: kept in memory
  table.Release();

  EXPECT_EQ(ReadFile(DbPath()), original) << "the healthy file must not be touched";
  std::size_t entries = 0;
  // The comparison adds 0 for the lock file and 1 for another entry, so a total of 1 leaves room
  // for the database alone.
  for (auto& e : fs::directory_iterator(dir_.path())) entries += e.path().filename() != KeyValueStore::kLockName;
  EXPECT_EQ(entries, 1u) << "nothing moved aside";
  EXPECT_THAT(log.Text(), HasSubstr("cannot open the lock " + (dir_.path() / KeyValueStore::kLockName).string()));
  EXPECT_EQ(log.Text().find("damaged"), std::string::npos) << log.Text();

  // This write finds the file within reach, opens it and merges: Coins goes from 40 to 41,
  // Unlocked1 comes from memory, and GameId, which this run did not write, is read from the file.
  store->SetInt("Coins", 41);
  EXPECT_TRUE(store->IsPersistent()) << "a write retries the open";
  EXPECT_EQ(store->GetString("GameId"), "kept");
  store.reset();
  auto again = OpenStore();
  EXPECT_EQ(again->GetInt("Coins"), 41);
  EXPECT_EQ(again->GetString("GameId"), "kept");
  EXPECT_EQ(again->GetInt("Unlocked1"), 1) << "the write made from memory is saved too";
}

// A value too large to save once wrapped its length into a negative int, logged a
// misleading reason and left memory holding the new value and disk the old one.
TEST_F(KeyValueStoreTest, RefusedWriteLeavesMemoryAndDiskAgreeing) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetString("Note", "small"));
  LogCapture log;
  // One byte over the limit is enough to be refused, and the refusal has to come before either
  // memory or the file changes.
  EXPECT_FALSE(store->SetString("Note", std::string(KeyValueStore::kMaxValueBytes + 1, 'x')));
  EXPECT_THAT(log.Text(), HasSubstr("more than the " + std::to_string(KeyValueStore::kMaxValueBytes)));
  EXPECT_EQ(store->GetString("Note"), "small");
  store.reset();
  EXPECT_EQ(OpenStore()->GetString("Note"), "small");
}

// A store that could not open the file keeps what the run wrote as changes and merges them onto the
// file when it opens: once it wrote its defaults over the file (Coins 5000 -> 800). Two ways out of
// reach: another game holds the folder (the run starts from what it reads), or no file descriptor is
// left (the run starts from defaults).
TEST_F(KeyValueStoreTest, WritesMadeFromMemoryMergeOntoTheFileByTheirRule) {
  // These three keys merge by sum or by maximum within the given range. Selection, GameId and
  // Untouched get no rule, so a value written by the run replaces the one in the file.
  KeyValueStore::SetKeyRule("Coins", {KeyValueStore::Merge::Sum, 0, 1 << 30});
  KeyValueStore::SetKeyRule("Unlocked", {KeyValueStore::Merge::Max, 0, 29});
  KeyValueStore::SetKeyRule("Gun3", {KeyValueStore::Merge::Max, 0, 1});
  for (const bool held : {true, false}) {
#if defined(__SANITIZE_ADDRESS__)
    if (!held) continue;  // the sanitizers need file descriptors of their own
#endif
    SCOPED_TRACE(held ? "held by another game" : "no file descriptors");
    TempDir folder;
    auto holder = KeyValueStore::Open(folder.path());
    holder->SetInt("Coins", 5000);
    holder->SetInt("Unlocked", 7);
    holder->SetInt("Selection", 2);
    holder->SetString("GameId", "kept");
    holder->SetInt("Untouched", 99);
    // The optional lets one pass use up the descriptors while the other leaves them alone, and
    // reset can be called in both.
    std::optional<ExhaustedFileTable> table;
    if (!held) {
      // The file must be closed before the descriptors are used up, so that the second pass fails
      // for that reason and not because the folder is held.
      holder.reset();
      table.emplace();
    }
    auto store = KeyValueStore::Open(folder.path());
    ASSERT_FALSE(store->IsPersistent());
    if (held) {
      EXPECT_THAT(store->OpenError(), HasSubstr("another Wildscope is playing from " + folder.path().string()));
    }
    EXPECT_EQ(store->GetInt("Coins"), held ? 5000 : 0);
    // The change counts, not the total: 5000 to 5800 in the held pass and 0 to 800 in the other
    // are both +800. Added to the 5000 in the file, both end at 5800.
    store->SetInt("Coins", store->GetInt("Coins") + 800);  // earned
    store->SetInt("Unlocked", 3);                         // a lower unlock
    store->SetInt("Gun3", 1);                             // bought
    store->SetInt("Selection", 1);                        // chosen
    EXPECT_FALSE(store->IsPersistent()) << "still out of reach";
    // Removes both obstacles; in either pass one of the two is already empty and its reset does
    // nothing.
    holder.reset();
    table.reset();

    store->SetInt("Late", 1);  // the next write opens the file and merges
    ASSERT_TRUE(store->IsPersistent()) << store->OpenError();
    store.reset();
    auto again = KeyValueStore::Open(folder.path());
    EXPECT_EQ(again->GetInt("Coins"), 5800) << "earned coins are added";
    EXPECT_EQ(again->GetInt("Unlocked"), 7) << "an unlock keeps the larger";
    EXPECT_EQ(again->GetInt("Gun3"), 1);
    EXPECT_EQ(again->GetInt("Selection"), 1) << "a choice takes the run's value";
    EXPECT_EQ(again->GetString("GameId"), "kept") << "what the run never wrote is never written";
    EXPECT_EQ(again->GetInt("Untouched"), 99);
    EXPECT_EQ(again->GetInt("Late"), 1);
  }
  KeyValueStore::ClearKeyRules();
}

// Saved values outside what the game can show read as the nearest end; the file keeps them.
TEST_F(KeyValueStoreTest, ReadsAreClampedToTheKeysRange) {
  KeyValueStore::SetKeyRule("Unlocked", {KeyValueStore::Merge::Max, 0, 29});
  {
    auto store = OpenStore();
    // This key already has its range, yet the write is not refused: the limits apply when a value
    // is read. Other has no rule and comes back as -1.
    store->SetInt("Unlocked", -1);
    store->SetInt("Other", -1);
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("Unlocked"), 0) << "a saved -1 once locked level 0";
  store->SetInt("Unlocked", 4000);
  EXPECT_EQ(store->GetInt("Unlocked"), 29);
  EXPECT_EQ(store->GetInt("Other"), -1);
  KeyValueStore::ClearKeyRules();
}

// Two games started at once on a fresh folder: one holds it, the other says so and plays from memory.
// Once, the second failed with "table kv already exists" and then overwrote the first one's saves.
TEST_F(KeyValueStoreTest, TwoGamesOnAFreshFolderNeverRaceTheTable) {
  for (int pair = 0; pair < 8; ++pair) {
    TempDir fresh;
    // The pipe is a starting gate: the children block in read until the last write end is closed,
    // then get end of file together.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> kids;
    for (int k = 0; k < 2; ++k) {
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // The child must close its own copy of the write end, or its read would wait for itself
        // for ever.
        close(go[1]);
        char c;
        if (read(go[0], &c, 1) < 0) _exit(5);
        auto store = KeyValueStore::Open(fresh.path());
        const bool held = !store->IsPersistent();
        if (held && store->OpenError().find("another Wildscope") == std::string::npos) _exit(3);
        // Keep the folder held for 100 ms so that the other child is likely to try it meanwhile.
        // Exit code 1 means it was told the folder is held, 0 that it was persistent.
        usleep(100000);
        _exit(held ? 1 : 0);
      }
      kids.push_back(pid);
    }
    close(go[0]);
    close(go[1]);  // both start at once
    int persistent = 0;
    for (pid_t pid : kids) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_NE(WEXITSTATUS(status), 3) << "a second game failed otherwise than being told the folder is held";
      persistent += WEXITSTATUS(status) == 0;
    }
    // Two is allowed as well: a child that gets going after the other has exited finds the folder
    // free.
    EXPECT_GE(persistent, 1);
  }
}

// A write the disk refuses (full) is kept as a change and merged once the disk takes writes again.
TEST_F(KeyValueStoreTest, AWriteTheFullDiskRefusesIsKeptAndMergedLater) {
  {
    auto store = OpenStore();
    store->SetInt("Coins", 100);
  }
  // The file size limit and the ignored signal affect a whole process, so they are confined to a
  // child.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    KeyValueStore::SetKeyRule("Coins", {KeyValueStore::Merge::Sum});
    auto store = KeyValueStore::Open(dir_.path());
    if (!store->IsPersistent()) _exit(3);
    // Growing a file past the limit raises SIGXFSZ, which would kill the child by default.
    // Ignored, the write fails with an error that the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{}, full{};
    getrlimit(RLIMIT_FSIZE, &saved);
    full = saved;
    full.rlim_cur = 0;  // no file may grow: the disk is full
    setrlimit(RLIMIT_FSIZE, &full);
    int failed = 0;
    // Counts the writes that report failure; each pass adds one coin to what the store reads back,
    // so refused coins must still be visible in memory.
    for (int i = 0; i < 5; ++i) failed += !store->SetInt("Coins", store->GetInt("Coins") + 1);
    if (failed == 0) _exit(4);  // the limit did not bite
    if (store->GetInt("Coins") != 105) _exit(5);  // the run sees what it earned
    setrlimit(RLIMIT_FSIZE, &saved);
    // With the limit lifted, this sixth coin brings the file up to date: 100 plus 6 is 106. The
    // child then leaves without running destructors, so the sum must already be on disk.
    store->SetInt("Coins", store->GetInt("Coins") + 1);
    _exit(store->IsPersistent() ? 0 : 6);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(OpenStore()->GetInt("Coins"), 106) << "no coin lost to the full disk";
}

// Files of the data folder that are links are refused, never followed: once a linked progress.db got
// a database written wherever it pointed.
TEST_F(KeyValueStoreTest, LinksInTheDataFolderAreRefused) {
  // The database, its write-ahead log and the lock file are tried one at a time, each linked to a
  // file in another folder.
  for (std::string name : {std::string(KeyValueStore::kFileName), std::string(KeyValueStore::kFileName) + "-wal",
                           std::string(KeyValueStore::kLockName)}) {
    TempDir folder, elsewhere;
    const fs::path target = elsewhere.path() / "target";
    WriteFile(target, "not yours");
    fs::create_symlink(target, folder.path() / name);
    LogCapture log;
    auto store = KeyValueStore::Open(folder.path());
    EXPECT_FALSE(store->IsPersistent()) << name;
    EXPECT_THAT(store->OpenError(), HasSubstr("is a link")) << name;
    // A write retries the open, so the link has to be refused here too. The store is then
    // destroyed before the target is read, so that closing is covered as well.
    store->SetInt("Coins", 1);
    store.reset();
    EXPECT_EQ(ReadFile(target), "not yours") << name;
  }
}
