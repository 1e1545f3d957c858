// The saved-progress store driven by a sequence of writes, reopens and flushes, checked at
// every step against a plain map of what was written.
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "platform/device/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using Model = std::map<std::string, std::variant<std::int32_t, std::string>>;

// The lambda runs on the first call only, so all inputs of one process share a folder; mkdtemp
// fills in the X's inside pattern itself.
fs::path Folder() {
    // Memory-backed when the machine has it: every write is synced to disk.
    static fs::path folder = [] {
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "wildscope-fuzz-store-XXXXXX").string();
        return fs::path(mkdtemp(pattern.data()));
    }();
    return folder;
}

// A key reads back only through the getter of the type last written to it; the other getter, and
// both for an absent key, must give 0 or an empty string.
void Check(const KeyValueStore& store, const Model& model, const std::string& key) {
    auto it = model.find(key);
    if (it == model.end()) {
        if (store.HasKey(key) || store.GetInt(key) != 0 || !store.GetString(key).empty()) __builtin_trap();
        return;
    }
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) {
        if (store.GetInt(key) != *i || !store.GetString(key).empty()) __builtin_trap();
    } else if (store.GetString(key) != std::get<std::string>(it->second) || store.GetInt(key) != 0) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The folder outlives an input, and keys left in it would be missing from the new, empty model
    // and trap in Check.
    for (const char* name : {"progress.db", "progress.db-wal", "progress.db-shm"}) fs::remove(Folder() / name);
    auto store = KeyValueStore::Open(Folder());
    if (!store->IsPersistent()) __builtin_trap();
    Model model;
    std::size_t pos = 0;
    // Past the end this gives 0, so an operation cut short by the input still completes.
    auto next = [&]() -> std::uint8_t { return pos < size ? data[pos++] : 0; };
    while (pos < size) {
        std::uint8_t op = next();
        // A handful of keys, so writes meet earlier values of both kinds.
        std::string key = "k" + std::to_string(next() % 6);
        // One byte decides both the key's form and the operation: 15 appends a byte and writes an
        // int (15 % 5 is 0), while 7 appends one and reopens.
        if (op % 8 == 7) key += std::string(1, static_cast<char>(next()));  // any byte in a key
        switch (op % 5) {
            case 0: {
                // The top byte turns unsigned before its shift, as 128 or more shifted by 24 does
                // not fit an int.
                std::int32_t v = static_cast<std::int32_t>(next() | (next() << 8) | (next() << 16) |
                                                           (static_cast<std::uint32_t>(next()) << 24));
                if (!store->SetInt(key, v)) __builtin_trap();
                model[key] = v;
                break;
            }
            case 1: {
                std::size_t len = next() % 48;
                std::string v;
                for (std::size_t i = 0; i < len; ++i) v += static_cast<char>(next());
                if (!store->SetString(key, v)) __builtin_trap();
                model[key] = v;
                break;
            }
            case 2:
                // Closing comes first; assignment alone would open the second store while the
                // first still held the files.
                store.reset();
                store = KeyValueStore::Open(Folder());
                break;
            case 3:
                store->Flush();
                break;
            default:
                break;
        }
        Check(*store, model, key);
    }
    // The loop checks just the key it touched, so this last reopen looks for writes that were lost
    // on closing or disturbed another key.
    store.reset();
    store = KeyValueStore::Open(Folder());
    for (const auto& [key, value] : model) Check(*store, model, key);
    return 0;
}
