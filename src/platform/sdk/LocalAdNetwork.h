#pragma once
// The ad network of this build: no network traffic at all. A shown placement is a full-screen
// panel that plays a short generated clip with a countdown and a skip button; watching it to
// the end reports Finished, the skip button Skipped. Ready only when online and initialised.
#include <memory>
#include <string>

#include "platform/sdk/AdNetwork.h"

namespace platform {

class LocalAdNetwork final : public AdNetwork {
public:
    static constexpr std::string_view kRewardedVideo = "rewardedVideo";
    static constexpr float kClipSeconds = 5.f;

    LocalAdNetwork();
    ~LocalAdNetwork() override;

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, std::function<void(ShowResult)> onResult) override;

    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    int initializeCount() const { return initializeCount_; }
    bool isShowing() const { return *showing_; }

private:
    bool initialized_ = false;
    bool testMode_ = false;
    int initializeCount_ = 0;
    std::string gameId_;
    // Shared with the panel, which may outlive the network.
    std::shared_ptr<bool> showing_;
};

}  // namespace platform
