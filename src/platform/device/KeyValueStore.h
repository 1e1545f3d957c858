#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// Saved progress: 32-bit integers and strings under case-sensitive keys.
//
// Everything is loaded into memory at open, so reads never touch the disk.
// Every write is committed to the SQLite database (WAL, synchronous) before
// the call returns, so a crash or kill right after a write loses nothing.
// A key holds one value: writing an int over a string (or back) replaces it,
// and reading the other kind then gives its default.
//
// A database that SQLite finds is not a database, or is corrupt, or that
// holds another schema, is moved aside (renamed with a timestamp, never
// deleted) and the store starts from defaults. Any other open failure (no
// file descriptors, no permission, a read-only disk, another game holding
// the folder) leaves the file alone: the store plays on from memory, logs that
// once, and tries to open again at each write. What it never read it never
// writes: once the file opens, each key written from memory is merged onto
// the file's value by the key's rule (a sum adds what the run added, a flag or
// an unlock keeps the larger, anything else takes the run's value).
// A write that fails changes nothing, in memory or on disk.
//
// One game per data folder: an open store holds a lock on the folder for as
// long as it lives. A second store on a held folder starts from what the file
// holds (read only) and merges its writes once the folder is free. Files of
// the folder that are links are refused, never followed.
//
// Not thread-safe: the game reads and writes it from the main thread only.
class KeyValueStore {
 public:
  static constexpr std::string_view kFileName = "progress.db";
  static constexpr std::string_view kDataDirEnv = "WILDSCOPE_DATA_DIR";
  static constexpr std::string_view kLockName = "progress.lock";

  // How a key written from memory joins the file's value once it opens, and
  // the range the game can show (reads are clamped to it; the file keeps what
  // it holds).
  enum class Merge { Replace, Sum, Max };
  struct KeyRule {
    Merge merge = Merge::Replace;
    std::int32_t min = std::numeric_limits<std::int32_t>::min();
    std::int32_t max = std::numeric_limits<std::int32_t>::max();
  };
  // Rules hold for every store of the process; keys without one replace.
  static void SetKeyRule(std::string_view key, KeyRule rule);
  static void ClearKeyRules();

  // Environment lookup used to resolve the data folder; empty when unset.
  using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;

  // The folder that holds the database. First of: explicitDir (the --data
  // flag), $WILDSCOPE_DATA_DIR, $XDG_DATA_HOME/wildscope (absolute only),
  // $HOME/.local/share/wildscope. Empty when none applies.
  static std::filesystem::path ResolveDataDir(const std::filesystem::path& explicitDir = {});
  static std::filesystem::path ResolveDataDir(const std::filesystem::path& explicitDir,
                                              const EnvLookup& env);

  // Opens (or creates) <dir>/progress.db; dir empty = ResolveDataDir().
  // Never fails: problems are logged and give a memory-only store.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dir = {});
  // A store that keeps nothing after it is destroyed.
  static std::unique_ptr<KeyValueStore> OpenInMemory();

  // The game's current store. When nothing was installed, a memory-only
  // store is created on first use, with a warning.
  static KeyValueStore& Current();
  // Installs the store that Current() returns (nullptr uninstalls) and
  // returns the previous one. Any reference from Current() becomes invalid.
  static std::unique_ptr<KeyValueStore> SetCurrent(std::unique_ptr<KeyValueStore> store);

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Absent (or a string) reads 0; a value outside its key's range reads the nearest end.
  std::int32_t GetInt(std::string_view key) const;
  // Absent (or an int) reads "".
  std::string GetString(std::string_view key) const;
  bool HasKey(std::string_view key) const;
  // Every key in key order, with its int or string value (a replay starts from these).
  void ForEach(const std::function<void(const std::string& key, const std::int32_t* i, const std::string* s)>& f) const;

  // Largest string value; longer ones are refused with an error.
  static constexpr std::size_t kMaxValueBytes = 16u << 20;

  // False (logged) when the value could not be saved. A value refused for its
  // size leaves the key's earlier value; one the disk refused (full, read-only)
  // is kept in memory as a change, merged onto the file once it can be written.
  // A memory-only store keeps every value.
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetString(std::string_view key, std::string_view value);

  // Writes are already durable; this folds the WAL back into the database.
  void Flush();

  // True when writes reach a database file.
  bool IsPersistent() const;
  // The database file; empty for a memory-only store.
  const std::filesystem::path& FilePath() const { return path_; }
  // Why the store is memory-only (empty when persistent or made on purpose).
  const std::string& OpenError() const { return openError_; }
  // Where a damaged database was moved to at open (empty when none was).
  const std::filesystem::path& MovedAsidePath() const { return movedAside_; }

 private:
  using Value = std::variant<std::int32_t, std::string>;
  struct Db;

  // A key written while the file could not be read: what it read before the
  // first such write, so a sum can add only what the run added.
  struct Pending {
    std::int32_t before = 0;
  };

  KeyValueStore();
  bool TryOpen();
  bool Lock(std::string& error);
  std::int32_t RawInt(std::string_view key) const;
  bool Write(std::string_view key, const Value& value);
  void KeepUnsaved(std::string_view key, const Value& value);

  std::map<std::string, Value, std::less<>> values_;
  std::unique_ptr<Db> db_;
  std::filesystem::path folder_;  // empty for a store that is memory-only on purpose
  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  std::map<std::string, Pending, std::less<>> unsaved_;  // written while the file could not be opened
  std::string openError_;
  int lockFd_ = -1;  // the folder's lock, held while the store lives
  bool heldElsewhere_ = false;  // the last try found another game holding the folder
};

}  // namespace platform
