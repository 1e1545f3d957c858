/*
 * Appends analytics events as JSON lines to a file in the given folder, behind a switch that can
 * be turned on only once the default instance exists. Turning it on enables the journal, writes
 * the first event and, when an engine is running, puts a recorder object in the world that writes
 * through the same shared journal. The journal's own flag, not the service's, decides whether a
 * line is written, so the switch sets both.
 */
#include "platform/sdk/LocalAnalytics.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/sdk/AnalyticsRecorder.h"

namespace platform {

namespace {
// Appends to the journal without following a link: a linked analytics.jsonl is refused, never written
// through (as root it could reach any file of the system).
bool AppendNoFollow(const std::filesystem::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    // A write may take only part of the text, so the loop resumes at the first unwritten byte. An
    // interrupted call is retried; a return of 0 counts as failure, which keeps the loop from
    // spinning.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // Closing comes first in the expression so the descriptor is released even after a failed
    // write.
    return ::close(fd) == 0 && ok;
}
}  // namespace

LocalAnalytics::LocalAnalytics(std::filesystem::path folder) : journal_(std::make_shared<Journal>()) {
    journal_->folder = std::move(folder);
}

// The journal goes with the service; a recorder still in the world then writes nothing.
LocalAnalytics::~LocalAnalytics() { journal_->enabled = false; }

std::shared_future<DependencyStatus> LocalAnalytics::CheckAndFixDependenciesAsync() {
    // The thread touches only the folder, never game state.
    return std::async(std::launch::async, [folder = journal_->folder] {
               if (folder.empty()) return DependencyStatus::UnavailableMissing;
               std::error_code ec;
               std::filesystem::create_directories(folder, ec);
               if (ec || !std::filesystem::is_directory(folder, ec)) return DependencyStatus::UnavailableMissing;
               // Appending nothing creates the file if needed and proves it opens for writing,
               // without adding a byte.
               return AppendNoFollow(folder / kFileName, "") ? DependencyStatus::Available
                                                             : DependencyStatus::UnavailablePermission;
           })
        .share();
}

void LocalAnalytics::CreateDefaultInstance() { hasInstance_ = true; }

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool on) {
    if (on && !hasInstance_) {
        spdlog::error("Analytics: collection cannot be enabled before the default instance exists");
        return;
    }
    if (on == enabled_) return;
    // Must run before the flags drop, as the journal refuses events once disabled.
    if (!on) Record("collection_disabled");
    enabled_ = on;
    journal_->enabled = on;
    if (on) {
        spdlog::info("Analytics: collection enabled, recording to {}", file().string());
        Record("app_start");
        if (Engine::Current()) {
            auto* go = GameObject::Create("AnalyticsRecorder");
            DontDestroyOnLoad(go);
            auto* r = go->AddComponent<AnalyticsRecorder>();
            r->Attach(journal_);
            recorder_ = r;
        }
    } else if (auto* r = Engine::Current() ? recorder_.get() : nullptr) {
        // The journal is already off here, so the play time the recorder reports in OnDestroy is
        // not written.
        Destroy(r->gameObject());
        recorder_ = {};
    }
}

bool LocalAnalytics::Journal::Record(std::string_view event, const std::string& fieldsJson) {
    if (!enabled || held || folder.empty()) return false;
    // Parsing without exceptions yields a discarded value for bad input; that and any non-object
    // become an empty object, so the event is still recorded. The keys set below overwrite caller
    // fields of the same name.
    auto line = nlohmann::json::parse(fieldsJson, nullptr, false);
    if (!line.is_object()) line = nlohmann::json::object();
    line["event"] = event;
    line["time"] = Time::realtimeSinceStartup;
    line["unix"] = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    // The replace handler substitutes invalid UTF-8, where the default one would throw.
    return AppendNoFollow(file(), line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
}

}  // namespace platform
