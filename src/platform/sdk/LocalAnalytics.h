#pragma once
// Analytics that never leave the machine: once collection is on, the start of the run, every
// scene change and the play time per scene are appended as JSON lines to analytics.jsonl in the
// given folder (the saved-progress folder). Its one dependency is that folder: the check makes
// it if needed and reports UnavailableMissing when it cannot be made or written.
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/sdk/AnalyticsService.h"

namespace platform {

class AnalyticsRecorder;

class LocalAnalytics final : public AnalyticsService {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    explicit LocalAnalytics(std::filesystem::path folder);
    ~LocalAnalytics() override;

    std::shared_future<DependencyStatus> CheckAndFixDependenciesAsync() override;
    void CreateDefaultInstance() override;
    bool HasDefaultInstance() const override { return hasInstance_; }
    void SetAnalyticsCollectionEnabled(bool on) override;
    bool IsCollectionEnabled() const override { return enabled_; }
    void Hold(bool held) override { journal_->held = held; }

    std::filesystem::path file() const { return journal_->file(); }
    // Appends one event line while collection is on; false when nothing was written.
    bool Record(std::string_view event, const std::string& fieldsJson = "{}") {
        return journal_->Record(event, fieldsJson);
    }

    // The file the events go to; shared with the recorder, which may outlive the service.
    struct Journal {
        std::filesystem::path folder;
        bool enabled = false;
        bool held = false;  // see AnalyticsService::Hold
        std::filesystem::path file() const { return folder.empty() ? folder : folder / kFileName; }
        // One JSON line: "event", "time" (real seconds of the run), "unix", and the fields given.
        bool Record(std::string_view event, const std::string& fieldsJson = "{}");
    };

private:
    std::shared_ptr<Journal> journal_;
    bool hasInstance_ = false;
    bool enabled_ = false;
    Ref<AnalyticsRecorder> recorder_;
};

}  // namespace platform
