/*
 * Keeps the one process-wide ad network in a function-local static, filled with a local network
 * whenever Current() finds it empty.
 */
#include "platform/sdk/AdNetwork.h"

#include "platform/sdk/LocalAdNetwork.h"

namespace platform {

namespace {
std::unique_ptr<AdNetwork>& Slot() {
    static std::unique_ptr<AdNetwork> network;
    return network;
}
}  // namespace

std::string_view ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    return "Failed";
}

AdNetwork& AdNetwork::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<LocalAdNetwork>();
    return *slot;
}

std::unique_ptr<AdNetwork> AdNetwork::SetCurrent(std::unique_ptr<AdNetwork> network) {
    // Moving out leaves the slot empty, so passing nullptr makes the next Current() call build a
    // new local network.
    auto old = std::move(Slot());
    Slot() = std::move(network);
    return old;
}

}  // namespace platform
