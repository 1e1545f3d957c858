#pragma once
// The video ad network the game talks to: initialise, ask whether a placement is ready, show it.
// The game reaches the current network through Current(); tests install their own.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class ShowResult { Failed, Skipped, Finished };
std::string_view ShowResultName(ShowResult result);

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Later calls with the network already initialised change nothing.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    // The result arrives exactly once, on the main thread (at once when the placement is not ready).
    virtual void Show(const std::string& placement, std::function<void(ShowResult)> onResult) = 0;

    // The game's network; a local one is made on first use.
    static AdNetwork& Current();
    // Installs the network Current() returns (nullptr goes back to a fresh local one) and returns the old one.
    static std::unique_ptr<AdNetwork> SetCurrent(std::unique_ptr<AdNetwork> network);
};

}  // namespace platform
