/*
 * Answers whether a network is there, from an override if one is set and otherwise from the
 * system's interface list. Current passes that answer through Outside::Ask, while Override and
 * FromSystem can be called without it.
 */
#include "platform/device/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>

#include "platform/core/Outside.h"

namespace platform {

namespace {
// -1 = no override; otherwise the enum value.
std::atomic<int> g_override{-1};
}  // namespace

NetworkReachability Reachability::Current() {
  // The network is outside the game: a recorded run keeps the answer, its replay gets it back.
  return static_cast<NetworkReachability>(Outside::Ask("reachability", [] {
    if (auto value = Override()) return static_cast<int64_t>(*value);
    return static_cast<int64_t>(FromSystem());
  }));
}

void Reachability::SetOverride(std::optional<NetworkReachability> value) {
  g_override.store(value ? static_cast<int>(*value) : -1);
}

std::optional<NetworkReachability> Reachability::Override() {
  int v = g_override.load();
  // Any negative number reads as no override, so the enum values must not be negative.
  if (v < 0) return std::nullopt;
  return static_cast<NetworkReachability>(v);
}

NetworkReachability Reachability::FromSystem() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool found = false;
  for (ifaddrs* it = list; it != nullptr && !found; it = it->ifa_next) {
    // Interfaces without an address are listed with a null pointer here.
    if (it->ifa_addr == nullptr) continue;
    int family = it->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = it->ifa_flags;
    // One interface that is up, running and not loopback is enough and ends the loop. This shows a
    // link, not that any host answers.
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace platform
