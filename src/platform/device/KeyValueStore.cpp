/*
 * Keeps integer and string values in memory and writes each change through to a SQLite file. Open
 * runs TryOpen, which checks the folder, takes its lock, loads the rows and merges pending writes;
 * if a step fails, the store goes on from memory and openError_ tells why. SetInt and SetString go
 * through Write, which commits a row and then updates values_, or with no database open notes the
 * key in unsaved_ and runs TryOpen again. A null db_ is what marks the memory mode. Key rules and
 * the current store are process-wide.
 */
#include "platform/device/KeyValueStore.h"

#include <sqlite3.h>
#include <spdlog/spdlog.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Must agree with the user_version literal in the CREATE batch of OpenDatabase. If only one of
// them changed, a file created in one run would count as a wrong schema in the next and be moved
// aside.
constexpr int kSchemaVersion = 1;

using Values = std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>;

// Outcome of trying to open the database file.
struct OpenResult {
  // A raw handle: whoever receives it non-null must close it or hand it to a Db.
  sqlite3* db = nullptr;
  std::string reason;    // why it failed; empty on success
  bool damaged = false;  // the file itself is bad (as opposed to busy, disk full, ...)
};

// Only SQLite's own verdict that the bytes are not a database, or a corrupt
// one, counts as damage. Everything else (no file descriptors left, no
// permission, a read-only disk, busy, I/O, out of memory) is the machine's
// trouble: the file may well be fine and is left alone.
bool IsDamage(int rc) {
  // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779 = 3 *
  // 256 + 11, and the mask leaves 11, SQLITE_CORRUPT.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return true;
    default:
      return false;
  }
}

// The connection's message is more specific than the text for the bare code, but a failed open may
// leave no connection to ask.
std::string ErrorText(sqlite3* db, int rc) {
  if (db != nullptr) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

// Runs a statement that returns at most one text/int row of interest.
bool QueryText(sqlite3* db, const char* sql, std::string& out, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    error = ErrorText(db, rc);
    return false;
  }
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    // A NULL column comes back as a null pointer, which must not be assigned to a std::string.
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    // The text is copied before this step, which invalidates the pointer. Stepping once more also
    // brings out an error that comes after the first row.
    rc = sqlite3_step(stmt);
  }
  // Still SQLITE_ROW means there are further rows; they are ignored, and the query counts as a
  // success.
  bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) error = ErrorText(db, rc);
  sqlite3_finalize(stmt);
  return ok;
}

// The text may hold several statements. Execution stops at the first that fails, so a BEGIN before
// it can stay open and the caller has to roll back.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    error = msg != nullptr ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return false;
  }
  return true;
}

// Checks the schema without writing anything; `empty` is set for a database
// that has no tables yet.
bool CheckSchema(sqlite3* db, bool& empty, std::string& reason) {
  std::string error, tables, version;
  if (!QueryText(db, "SELECT count(*) FROM sqlite_schema", tables, error) ||
      !QueryText(db, "PRAGMA user_version", version, error)) {
    reason = error;
    return false;
  }
  // A file that SQLite has just created has no tables and version 0. Version 0 with tables present
  // is not empty and fails the version test below.
  empty = tables == "0" && version == "0";
  if (empty) return true;
  // OpenDatabase recognises a mismatch by the leading words "wrong schema" and treats the file as
  // damaged, so all the mismatch texts here must keep that start.
  if (version != std::to_string(kSchemaVersion)) {
    reason = "wrong schema (version " + version + ", expected " + std::to_string(kSchemaVersion) + ")";
    return false;
  }
  sqlite3_stmt* stmt = nullptr;
  // For a missing table this query gives no rows instead of an error, so an absent kv shows up
  // below as an empty column list.
  if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('kv') ORDER BY cid", -1, &stmt,
                         nullptr) != SQLITE_OK) {
    reason = sqlite3_errmsg(db);
    return false;
  }
  std::string columns;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    if (!columns.empty()) columns += ",";
    columns += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  // Names and order both count: "value,key" is refused. Column types are not compared.
  if (columns != "key,value") {
    reason = columns.empty() ? "wrong schema (no table kv)" : "wrong schema (kv columns " + columns + ")";
    return false;
  }
  return true;
}

// Returns either an open handle with an empty reason, or a null handle with the reason set.
OpenResult OpenDatabase(const fs::path& path) {
  OpenResult result;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  // damaged: the file is unusable as saved progress; otherwise decided from
  // the last SQLite error.
  auto fail = [&](std::string reason, std::optional<bool> damaged = std::nullopt) {
    // The error code has to be read before the close below destroys the connection. A failed open
    // usually still yields a handle that needs closing, and closing null does nothing.
    result.damaged = damaged ? *damaged : IsDamage(db != nullptr ? sqlite3_extended_errcode(db) : rc);
    sqlite3_close(db);
    result.db = nullptr;
    result.reason = std::move(reason);
    return result;
  };
  if (rc != SQLITE_OK) return fail("cannot open: " + ErrorText(db, rc));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  // SQLite may open a file read-only although writing was asked for, so a successful open is not
  // enough. No SQLite error stands behind this case, hence the explicit false.
  if (sqlite3_db_readonly(db, "main") == 1) return fail("the file is read-only", false);
  // The limit covers a whole row, so 4096 bytes are added for the key and the row's overhead:
  // 16777216 + 4096 = 16781312. A larger row fails with SQLITE_TOOBIG, which Write treats apart
  // from disk errors.
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(KeyValueStore::kMaxValueBytes) + 4096);

  // Read-only checks first: a damaged file must be kept exactly as it was.
  std::string error, mode, check, reason;
  bool empty = false;
  if (!QueryText(db, "PRAGMA quick_check", check, error)) return fail("quick check failed: " + error);
  // The check reports problems as result rows while the statement itself succeeds, so the error
  // code would not show the damage.
  if (check != "ok") return fail("quick check failed: " + check, true);
  if (!CheckSchema(db, empty, reason)) {
    // A mismatch is no SQLite error either, so it is marked as damage here; when a query failed,
    // the error code decides.
    return fail(reason, reason.rfind("wrong schema", 0) == 0 ? std::optional(true) : std::nullopt);
  }
  if (!QueryText(db, "PRAGMA journal_mode = WAL", mode, error)) return fail(error);
  if (mode != "wal") return fail("cannot switch to WAL (journal mode " + mode + ")", false);
  // In WAL mode FULL syncs the log at each commit. With NORMAL a power cut could take back the
  // latest writes.
  if (!Exec(db, "PRAGMA synchronous = FULL", error)) return fail(error);
  // The table and the version are committed in one transaction, so a crash leaves either an empty
  // file, set up at the next open, or a finished one.
  if (empty && !Exec(db,
                     "BEGIN IMMEDIATE;"
                     "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                     "PRAGMA user_version = 1;"
                     "COMMIT;",
                     error)) {
    // The rollback gets its own error string so that its message does not replace the reason
    // reported below.
    std::string ignored;
    Exec(db, "ROLLBACK", ignored);
    return fail("cannot create the table: " + error, false);
  }
  result.db = db;
  return result;
}

// Opens the database and reads every row into `values`.
// Reads every row into `values`; the last SQLite result (SQLITE_DONE when all were read).
int LoadRows(sqlite3* db, const fs::path& path, Values& values) {
  sqlite3_stmt* rows = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &rows, nullptr);
  // A good prepare is turned into SQLITE_ROW to enter the loop; a failed one skips it, and its
  // code is returned.
  if (rc == SQLITE_OK) rc = SQLITE_ROW;
  while (rc == SQLITE_ROW && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
    if (keyText == nullptr) continue;  // a foreign row without a key
    // The byte count is asked for after the text, so it fits the UTF-8 form, and the explicit
    // length keeps zero bytes inside a key.
    std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
    switch (sqlite3_column_type(rows, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(rows, 1);
        // SQLite integers have 64 bits. 2147483648 does not fit, so it goes to the warning and the
        // key reads as absent, while its row stays in the file.
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
          values.insert_or_assign(std::move(key), static_cast<std::int32_t>(v));
          continue;
        }
        // Leaves the switch for the warning below, whereas the accepted cases continue with the
        // next row. The key is moved from only in those cases, so the warning can still print it.
        break;
      }
      case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
        std::size_t size = static_cast<std::size_t>(sqlite3_column_bytes(rows, 1));
        values.insert_or_assign(std::move(key), text != nullptr ? std::string(text, size) : std::string());
        continue;
      }
      default:
        break;
    }
    spdlog::warn("Saved progress {}: key '{}' holds a value that is neither a 32-bit int nor text; ignored",
                 path.string(), key);
  }
  sqlite3_finalize(rows);
  return rc;
}

OpenResult OpenAndLoad(const fs::path& path, Values& values) {
  OpenResult result = OpenDatabase(path);
  if (result.db == nullptr) return result;
  sqlite3* db = result.db;
  // Anything but SQLITE_DONE means that reading stopped early. The rows read so far are dropped,
  // so that a part is not taken for the whole.
  if (LoadRows(db, path, values) != SQLITE_DONE) {
    result.reason = std::string("cannot read: ") + sqlite3_errmsg(db);
    result.damaged = IsDamage(sqlite3_extended_errcode(db));
    sqlite3_close(db);
    result.db = nullptr;
    values.clear();
  }
  return result;
}

// What the file holds, read without writing anything (another game holds the folder); empty when
// it cannot be read.
Values Peek(const fs::path& path) {
  Values values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    if (LoadRows(db, path, values) != SQLITE_DONE) values.clear();
  }
  // Runs after a failed open too, since SQLite may hand out a handle even then.
  sqlite3_close(db);
  return values;
}

// Local time to the second, 15 characters. Two calls within one second give the same text, which
// is why MoveAside can add a number.
std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// Renames the damaged file (and its WAL side files) to a free timestamped
// name. Returns the new name, or empty with `error` set.
fs::path MoveAside(const fs::path& path, std::string& error) {
  std::string base = path.string() + ".damaged-" + Timestamp();
  fs::path target = base;
  // Tries the base name, then "-2", "-3" and so on. A leftover "-wal" also makes a name taken,
  // since SQLite would pair it with the file moved there.
  for (int n = 2; fs::exists(target) || fs::exists(target.string() + "-wal"); ++n) {
    target = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  // The WAL can hold commits that are not yet in the main file, so it moves along under the
  // matching name. A failure here is only logged, because the main file has already moved.
  for (const char* side : {"-wal", "-shm"}) {
    fs::path from = path.string() + side;
    if (fs::exists(from)) {
      fs::rename(from, target.string() + side, ec);
      if (ec) spdlog::warn("Could not move {} aside: {}", from.string(), ec.message());
    }
  }
  return target;
}

// The name is copied because a string_view need not end in a zero byte, which getenv requires. An
// empty variable counts as unset.
std::optional<std::string> RealEnv(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// True when the name is a symbolic link (a missing name is not).
bool IsLink(const fs::path& path) {
  // lstat looks at the name itself; stat would follow the link and report its target.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The transparent comparison lets RuleOf look up a string_view without building a string.
std::map<std::string, KeyValueStore::KeyRule, std::less<>>& Rules() {
  static std::map<std::string, KeyValueStore::KeyRule, std::less<>> rules;
  return rules;
}

KeyValueStore::KeyRule RuleOf(std::string_view key) {
  auto it = Rules().find(key);
  return it != Rules().end() ? it->second : KeyValueStore::KeyRule{};
}

// Takes 64 bits so that a sum can leave the range before it is cut: 2147483647 + 5 gives
// 2147483647 instead of wrapping.
std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

std::unique_ptr<KeyValueStore>& CurrentSlot() {
  static std::unique_ptr<KeyValueStore> slot;
  return slot;
}

}  // namespace

struct KeyValueStore::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;

  ~Db() {
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one. Both calls accept null.
    sqlite3_finalize(upsert);
    // Closing the last connection checkpoints and removes the WAL.
    sqlite3_close(handle);
  }
};

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() {
  // A last try for what the run kept in memory; what still cannot be saved is said, not dropped quietly.
  if (!db_ && !folder_.empty() && !unsaved_.empty() && !TryOpen()) {
    spdlog::error("{}; the {} values this run changed are not saved", openError_, unsaved_.size());
  }
  // The database is closed before the lock is released, so another game cannot take the folder
  // while this connection is still folding in its WAL.
  db_.reset();
  if (lockFd_ >= 0) ::close(lockFd_);
}

void KeyValueStore::SetKeyRule(std::string_view key, KeyRule rule) {
  Rules().insert_or_assign(std::string(key), rule);
}

void KeyValueStore::ClearKeyRules() { Rules().clear(); }

bool KeyValueStore::Lock(std::string& error) {
  // Retries come through here again after a later step failed, and the lock from the earlier try
  // still holds.
  if (lockFd_ >= 0) return true;
  const fs::path lock = folder_ / kLockName;
  // A flock lock belongs to the open file description, which child processes inherit. Without
  // O_CLOEXEC a program started from the game could keep the folder locked after the game ended.
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno == ELOOP ? fmt::format("Saved progress: {} is a link; links in the data folder are not followed",
                                         lock.string())
                           : fmt::format("Saved progress: cannot open the lock {}: {}", lock.string(),
                                         std::strerror(errno));
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    heldElsewhere_ = err == EWOULDBLOCK;
    error = err == EWOULDBLOCK
                ? fmt::format("Saved progress: another Wildscope is playing from {}; this one keeps its progress "
                              "in memory and adds it to the saved one when it can",
                              folder_.string())
                : fmt::format("Saved progress: cannot lock {}: {}", lock.string(), std::strerror(err));
    return false;
  }
  lockFd_ = fd;
  return true;
}

fs::path KeyValueStore::ResolveDataDir(const fs::path& explicitDir) {
  return ResolveDataDir(explicitDir, RealEnv);
}

fs::path KeyValueStore::ResolveDataDir(const fs::path& explicitDir, const EnvLookup& env) {
  if (!explicitDir.empty()) return explicitDir;
  // Taken as it stands, a relative path included, unlike the XDG value below.
  if (auto dir = env(kDataDirEnv)) return *dir;
  // XDG base-directory rules: a relative value is invalid and is ignored.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
    return fs::path(*xdg) / "wildscope";
  }
  if (auto home = env("HOME")) return fs::path(*home) / ".local" / "share" / "wildscope";
  return {};
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  // The constructor is private, so make_unique cannot call it. The folder stays empty, which tells
  // Write and KeepUnsaved to neither retry nor track changes.
  return std::unique_ptr<KeyValueStore>(new KeyValueStore());
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& dir) {
  auto store = OpenInMemory();
  store->folder_ = dir.empty() ? ResolveDataDir() : dir;
  if (store->folder_.empty()) {
    store->openError_ = "Saved progress: no data folder (set WILDSCOPE_DATA_DIR or HOME)";
    spdlog::error("{}; progress will not be saved this run", store->openError_);
    return store;
  }
  if (!store->TryOpen()) {
    spdlog::error("{}; playing on from memory and trying again at each save", store->openError_);
    // Held by another game: the run starts from what that one has saved, and merges onto it later.
    if (store->heldElsewhere_) store->values_ = Peek(store->folder_ / kFileName);
  }
  return store;
}

// Can be repeated: each failure before the merge leaves values_ and unsaved_ as they were, so the
// next write or the destructor may try again.
bool KeyValueStore::TryOpen() {
  auto failed = [&](std::string reason) {
    openError_ = std::move(reason);
    return false;
  };
  const fs::path& folder = folder_;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    return failed(fmt::format("Saved progress: cannot create data folder {}: {}", folder.string(),
                              ec ? ec.message() : "not a folder"));
  }
  // SQLite creates its side files next to the database, so the folder itself must be writable, not
  // just the file.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return failed(fmt::format("Saved progress: data folder {} is not writable: {}", folder.string(),
                              std::strerror(errno)));
  }

  fs::path path = folder / kFileName;
  for (const char* side : {"", "-wal", "-shm"}) {
    if (IsLink(path.string() + side)) {
      return failed(fmt::format("Saved progress: {}{} is a link; links in the data folder are not followed",
                                path.string(), side));
    }
  }
  // Taken before the database is opened, so two stores never check, move or create the file at the
  // same time.
  if (std::string error; !Lock(error)) return failed(std::move(error));
  Values values;
  OpenResult opened = OpenAndLoad(path, values);
  if (opened.db == nullptr) {
    if (!fs::exists(path)) {
      return failed(fmt::format("Saved progress: cannot create {}: {}", path.string(), opened.reason));
    }
    if (!opened.damaged) {
      return failed(fmt::format("Saved progress: cannot open {}: {}", path.string(), opened.reason));
    }
    std::string moveError;
    fs::path aside = MoveAside(path, moveError);
    if (aside.empty()) {
      return failed(fmt::format("Saved progress {} is damaged ({}) and cannot be moved aside: {}", path.string(),
                                opened.reason, moveError));
    }
    spdlog::warn("Saved progress {} is damaged ({}); moved it to {} and starting from defaults",
                 path.string(), opened.reason, aside.string());
    movedAside_ = aside;
    values.clear();
    // The name is free now, so this creates a new database. If that fails as well, the store stays
    // in memory, and movedAside_ still tells where the old file went.
    opened = OpenAndLoad(path, values);
    if (opened.db == nullptr) {
      return failed(fmt::format("Saved progress: cannot create {}: {}", path.string(), opened.reason));
    }
  }

  // Owns the handle from here on, so the early return below closes it.
  auto db = std::make_unique<Db>();
  db->handle = opened.db;
  const char* upsert = "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
  if (sqlite3_prepare_v2(db->handle, upsert, -1, &db->upsert, nullptr) != SQLITE_OK) {
    return failed(fmt::format("Saved progress {}: cannot prepare writes: {}", path.string(),
                              sqlite3_errmsg(db->handle)));
  }
  // Writes made while the file could not be read join what it holds, each by its key's rule.
  db_ = std::move(db);
  path_ = std::move(path);
  std::map<std::string, Value, std::less<>> merged;
  for (const auto& [key, pending] : unsaved_) {
    // The key is sure to be there, because KeepUnsaved enters it in both maps.
    const Value& mine = values_.at(key);
    const auto* mineInt = std::get_if<std::int32_t>(&mine);
    auto onFile = values.find(key);
    const auto* fileInt = onFile != values.end() ? std::get_if<std::int32_t>(&onFile->second) : nullptr;
    const KeyRule rule = RuleOf(key);
    // A string replaces whatever the rule says, since sums and maxima need an integer.
    if (mineInt == nullptr || rule.merge == Merge::Replace) {
      merged.insert_or_assign(key, mine);
    } else if (rule.merge == Merge::Sum) {
      // Only the run's own change is added: 10 before, 15 now and 12 on file gives 12 + 5 = 17. A
      // missing or non-integer file value counts as 0.
      const std::int64_t added = static_cast<std::int64_t>(*mineInt) - pending.before;
      merged.insert_or_assign(key, Saturate((fileInt != nullptr ? *fileInt : 0) + added));
    } else {
      // With 3 on file and 1 in memory the 3 stays.
      merged.insert_or_assign(key, fileInt != nullptr ? std::max(*fileInt, *mineInt) : *mineInt);
    }
  }
  values_ = std::move(values);
  if (!openError_.empty()) {
    spdlog::info("Saved progress {} opened after all; adding the {} values kept in memory", path_.string(),
                 merged.size());
  }
  // Emptied before the loop so that a write failing there records the file's value as its new
  // starting point. With 12 on file and 17 refused, before becomes 12, and the next merge adds 5
  // again, not more.
  unsaved_.clear();
  openError_.clear();
  for (const auto& [key, value] : merged) {
    // A write that fails lets go of the file; the rest stay changes, onto what it held.
    if (db_) Write(key, value);
    else KeepUnsaved(key, value);
  }
  return db_ != nullptr;
}

KeyValueStore& KeyValueStore::Current() {
  auto& slot = CurrentSlot();
  if (!slot) {
    spdlog::warn("No saved-progress store was installed; using a memory-only store, progress will not be kept");
    slot = OpenInMemory();
  }
  return *slot;
}

std::unique_ptr<KeyValueStore> KeyValueStore::SetCurrent(std::unique_ptr<KeyValueStore> store) {
  auto previous = std::move(CurrentSlot());
  CurrentSlot() = std::move(store);
  return previous;
}

// Not clamped, so that merging works with the value really held and not the one shown.
std::int32_t KeyValueStore::RawInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v != nullptr ? *v : 0;
}

std::int32_t KeyValueStore::GetInt(std::string_view key) const {
  const KeyRule rule = RuleOf(key);
  // With a range of 0 to 99 a stored 120 reads 99. The inner max keeps the bounds in order, as
  // std::clamp requires; if max lies below min, the result is min.
  return std::clamp(RawInt(key), rule.min, std::max(rule.min, rule.max));
}

std::string KeyValueStore::GetString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const auto* v = std::get_if<std::string>(&it->second);
  return v != nullptr ? *v : std::string();
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool KeyValueStore::SetInt(std::string_view key, std::int32_t value) { return Write(key, Value(value)); }

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  // Checked ahead of Write, so a memory-only store refuses such values too.
  if (value.size() > kMaxValueBytes) {
    spdlog::error("Saved progress: key '{}' not saved: the value is {} bytes, more than the {} a value may have",
                  key, value.size(), kMaxValueBytes);
    return false;
  }
  return Write(key, Value(std::string(value)));
}

// One of the two pointers is set and the other null. The callback must not write to the store: a
// write can reopen the file and replace values_ during the loop.
void KeyValueStore::ForEach(
    const std::function<void(const std::string& key, const std::int32_t* i, const std::string* s)>& f) const {
  for (const auto& [key, value] : values_)
    f(key, std::get_if<std::int32_t>(&value), std::get_if<std::string>(&value));
}

void KeyValueStore::KeepUnsaved(std::string_view key, const Value& value) {
  // Only the first write of a key records its value, and before values_ changes below. Going 10,
  // 12, 15 keeps before at 10, so a sum adds 5.
  if (!folder_.empty() && unsaved_.find(key) == unsaved_.end())
    unsaved_.emplace(std::string(key), Pending{RawInt(key)});
  values_.insert_or_assign(std::string(key), value);
}

bool KeyValueStore::Write(std::string_view key, const Value& value) {
  if (!db_) {
    // A value made from what memory held: it is a change, merged once the file can be read (maybe now).
    KeepUnsaved(key, value);
    // Comes after the value is noted, so a successful open merges and saves it too.
    if (!folder_.empty()) TryOpen();
    return true;
  }
  sqlite3_stmt* stmt = db_->upsert;
  // SQLITE_TRANSIENT makes SQLite copy the bytes, and the explicit size allows a key without a
  // closing zero byte.
  int rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc == SQLITE_OK) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      rc = sqlite3_bind_int(stmt, 2, *i);
    } else {
      const auto& s = std::get<std::string>(value);
      rc = sqlite3_bind_text64(stmt, 2, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
  // Autocommit: the row is on disk when step returns.
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  const bool saved = rc == SQLITE_DONE;
  // Makes the prepared statement ready for the next write; clearing the bindings also lets go of
  // the copied value, which can be megabytes.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (saved) {
    // Memory follows the disk, so what the game reads is what the next start reads.
    values_.insert_or_assign(std::string(key), value);
    return true;
  }
  // The fault lies with this value and not with the disk, so the database stays open and memory is
  // left unchanged.
  if ((rc & 0xff) == SQLITE_TOOBIG) {
    spdlog::error("Saved progress {}: could not save key '{}', it keeps its earlier value: {}", path_.string(),
                  key, sqlite3_errstr(rc));
    return false;
  }
  // The disk's trouble (full, read-only, gone): the store lets go of the file and keeps this and
  // later writes as changes, merged onto whatever the file holds once it opens again.
  openError_ = fmt::format("Saved progress {}: could not save key '{}': {}", path_.string(), key, sqlite3_errstr(rc));
  spdlog::error("{}; playing on from memory and adding it when the file can be written", openError_);
  // Only the database is let go. The folder lock stays, so no other store can take the folder
  // before the next try.
  db_.reset();
  path_.clear();
  // values_ still holds the last saved value here, so that is what gets recorded as the starting
  // point for a sum.
  KeepUnsaved(key, value);
  return false;
}

void KeyValueStore::Flush() {
  if (!db_) return;
  // PASSIVE does not wait for other connections and folds in what it can; the rest stays in the
  // WAL, still committed.
  int rc = sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    spdlog::warn("Saved progress {}: checkpoint failed: {}", path_.string(), sqlite3_errmsg(db_->handle));
  }
}

bool KeyValueStore::IsPersistent() const { return db_ != nullptr; }

}  // namespace platform
