/*
 * Changes the running scene and reads the build list that maps scene names to indices. LoadScene
 * and LoadSceneAsync only queue work; the end-of-frame hook carries it out, the requested name
 * first and then the asynchronous loads in list order. An asynchronous file is read on its own
 * thread, which hands over data and error by setting an atomic flag. Both routes, and LoadNow, end
 * in Activate, the one place where old objects are removed and new ones created.
 */
#include "platform/scene/SceneManager.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/WorldSpeed.h"
#include "platform/scene/ContentRoots.h"
#include "platform/scene/SceneData.h"

namespace platform {

// The worker alone writes data and error until it sets ready; other threads may read them only
// after seeing ready true.
struct SceneManager::AsyncLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    std::thread worker;
    std::atomic<bool> ready{false};
    std::unique_ptr<SceneData> data;
    std::string error;
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    current_ = this;
    engine_.hooks.endOfFrame.push_back([this] { EndOfFrame(); });
}

SceneManager::~SceneManager() {
    // Waits for reads still running, because destroying a std::thread that is still joinable
    // terminates the program.
    for (auto& a : async_)
        if (a->worker.joinable()) a->worker.join();
    // A manager constructed later may have taken over current_, so only its own entry is cleared.
    if (current_ == this) current_ = nullptr;
}

// Reads into a local list, so a failed read leaves build_ as it was.
bool SceneManager::LoadBuildList(std::string& error) {
    std::vector<std::string> names;
    if (!ReadBuildList(names, error)) return false;
    build_ = std::move(names);
    return true;
}

bool SceneManager::ReadBuildList(std::vector<std::string>& names, std::string& error) {
    auto file = ContentRoots::Resolve("build.json");
    if (!file) {
        error = "build.json: file not found in the content folders";
        return false;
    }
    // The list names a few scenes; anything past this is not a build list.
    constexpr std::uintmax_t kMaxBuildListBytes = 1u << 20;
    std::error_code ec;
    // The error_code overload reports failure without throwing; size means nothing when ec is set,
    // so ec is tested first.
    const auto size = std::filesystem::file_size(*file, ec);
    if (ec || size > kMaxBuildListBytes) {
        error = ec ? "build.json: cannot read: " + ec.message()
                   : "build.json: the file is " + std::to_string(size) + " bytes, more than the " +
                         std::to_string(kMaxBuildListBytes) + " a build list may have";
        return false;
    }
    std::ifstream in(*file);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    // The order matters: a parse failure yields a discarded value instead of an exception, and
    // doc["scenes"] is reached only once the key is known to exist.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        error = "build.json: expected {\"scenes\": [\"name\", ...]}";
        return false;
    }
    names.clear();
    for (const auto& s : doc["scenes"]) {
        if (!s.is_string()) {
            error = "build.json: scenes: expected scene names";
            return false;
        }
        // Entries are added as they are checked, so ["a", 5] returns false with "a" already in
        // names.
        names.push_back(s.get<std::string>());
    }
    return true;
}

static std::string SceneFile(const std::string& name) { return "scenes/" + name + ".json"; }

std::string SceneManager::FirstAvailableScene(std::string& error) {
    std::vector<std::string> names;
    if (!ReadBuildList(names, error)) return {};
    for (const auto& name : names)
        if (ContentRoots::Resolve(SceneFile(name))) return name;
    error = "build.json: none of its scenes is in the content folders";
    return {};
}

// With duplicate names the lowest index wins; -1 means the scene is not in the list.
int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) return {};
    return build_[buildIndex];
}

void SceneManager::LoadScene(const std::string& name) {
    if (!current_) return spdlog::error("LoadScene(\"{}\"): no scene manager is running", name);
    // Only one request is kept: a second call in the same frame replaces the first.
    current_->requested_ = name;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!current_) return spdlog::error("LoadScene({}): no scene manager is running", buildIndex);
    std::string name = current_->NameOf(buildIndex);
    if (name.empty()) return spdlog::error("LoadScene: no scene at build index {}", buildIndex);
    current_->requested_ = name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name = current_ ? current_->NameOf(buildIndex) : std::string();
    if (name.empty()) {
        auto op = std::make_shared<AsyncOperation>();
        op->Fail("no scene at build index " + std::to_string(buildIndex));
        spdlog::error("LoadSceneAsync: no scene at build index {}", buildIndex);
        return op;
    }
    return LoadSceneAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<AsyncLoad>();
    load->name = name;
    load->op = std::make_shared<AsyncOperation>();
    if (!current_) {
        load->op->Fail("no scene manager is running");
        return load->op;
    }
    // A raw pointer is enough because the thread is joined before its entry leaves async_ or the
    // manager goes away.
    AsyncLoad* raw = load.get();
    load->worker = std::thread([raw] {
        std::string err;
        // 0.9 is only reported once the data is ready, so a caller that sees it can activate.
        const bool quiet = deterministicLoads;
        raw->data = SceneData::Read(SceneFile(raw->name), err, [raw, quiet](float p) {
            // Scaled so that a finished read, p = 1, shows 0.89 and stays below the 0.9 that
            // signals ready data.
            if (!quiet) raw->op->SetProgress(0.89f * p);
        });
        raw->error = err;
        if (raw->data && !quiet) raw->op->SetProgress(0.9f);
        // Must come last: this store publishes data and error to the main thread.
        raw->ready.store(true);
    });
    current_->async_.push_back(load);
    return load->op;
}

Scene SceneManager::GetActiveScene() { return current_ ? current_->active_ : Scene{}; }

// Needs non-null data. The sceneCleared hooks run when active_ already names the new scene but
// none of its objects exist; the sceneLoaded hooks run after they are created.
bool SceneManager::Activate(const std::string& name, std::unique_ptr<SceneData> data) {
    engine_.RemoveSceneObjects();
    WorldSpeed::SceneChanged();
    active_ = Scene{name, BuildIndexOf(name)};
    for (size_t i = 0; i < engine_.hooks.sceneCleared.size(); ++i) engine_.hooks.sceneCleared[i]();
    data->Instantiate(engine_);
    for (size_t i = 0; i < engine_.hooks.sceneLoaded.size(); ++i) engine_.hooks.sceneLoaded[i]();
    spdlog::info("scene \"{}\" loaded ({} objects)", name, data->objectCount());
    return true;
}

bool SceneManager::LoadNow(const std::string& name) {
    std::string err;
    auto data = SceneData::Read(SceneFile(name), err);
    if (!data) {
        spdlog::error("scene \"{}\" refused: {}", name, err);
        return false;
    }
    return Activate(name, std::move(data));
}

bool SceneManager::reading() const {
    // A failed read also sets ready, and a load held back from activation no longer counts as
    // reading.
    for (const auto& a : async_)
        if (!a->ready.load()) return true;
    return false;
}

void SceneManager::EndOfFrame() {
    if (!requested_.empty()) {
        std::string name;
        // Emptied before loading, so a LoadScene call made while the new objects wake up survives
        // until the next end of frame, and a refused scene is not retried.
        name.swap(requested_);
        LoadNow(name);
    }
    for (size_t i = 0; i < async_.size();) {
        auto& a = async_[i];
        if (!a->ready.load() && deterministicLoads) {
            // Joining blocks the frame until the read ends, which also guarantees ready is true at
            // the next check.
            if (a->worker.joinable()) a->worker.join();
            if (a->data) a->op->SetProgress(0.9f);
        }
        if (!a->ready.load()) {
            ++i;
            continue;
        }
        if (!a->data) {
            if (a->worker.joinable()) a->worker.join();
            spdlog::error("scene \"{}\" refused: {}", a->name, a->error);
            a->op->Fail(a->error);
            async_.erase(async_.begin() + i);
            continue;
        }
        if (!a->op->allowSceneActivation) {
            ++i;  // held at 0.9 until activation is allowed
            continue;
        }
        if (a->worker.joinable()) a->worker.join();
        // Keeps the load alive past the erase and replaces the reference a, which the erase
        // invalidates. The entry leaves the list before Activate because new objects may start
        // further loads and grow async_. The index stays put, since the next entry has moved into
        // this slot.
        auto load = a;
        async_.erase(async_.begin() + i);
        Activate(load->name, std::move(load->data));
        load->op->Finish();
    }
}

}  // namespace platform
