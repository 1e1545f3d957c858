#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
// file descriptors, no permission, a read-only disk) leaves the file alone:
// the store plays on from memory, logs that once, and tries to open again at
// each write; once it succeeds the writes kept in memory are saved on top.
// A write that fails changes nothing, in memory or on disk.
//
// Not thread-safe: the game reads and writes it from the main thread only.
class KeyValueStore {
 public:
  static constexpr std::string_view kFileName = "progress.db";
  static constexpr std::string_view kDataDirEnv = "WILDSCOPE_DATA_DIR";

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

  // Absent (or a string) reads 0.
  std::int32_t GetInt(std::string_view key) const;
  // Absent (or an int) reads "".
  std::string GetString(std::string_view key) const;
  bool HasKey(std::string_view key) const;
  // Every key in key order, with its int or string value (a replay starts from these).
  void ForEach(const std::function<void(const std::string& key, const std::int32_t* i, const std::string* s)>& f) const;

  // Largest string value; longer ones are refused with an error.
  static constexpr std::size_t kMaxValueBytes = 16u << 20;

  // False (logged) when the value could not be saved; the key then keeps its
  // earlier value. A memory-only store keeps every value.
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

  KeyValueStore();
  bool TryOpen();
  bool Write(std::string_view key, const Value& value);

  std::map<std::string, Value, std::less<>> values_;
  std::unique_ptr<Db> db_;
  std::filesystem::path folder_;  // empty for a store that is memory-only on purpose
  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  std::set<std::string, std::less<>> unsaved_;  // written while the file could not be opened
  std::string openError_;
};

}  // namespace platform
