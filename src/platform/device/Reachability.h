#pragma once

#include <optional>

namespace platform {

enum class NetworkReachability {
  NotReachable = 0,
  ViaCarrierData = 1,
  ViaLocalAreaNetwork = 2,
};

// Whether the device has a network, as the OS reports it: any interface
// other than loopback that is up and running with an address. Desktops have
// no carrier data, so a network reads as ViaLocalAreaNetwork.
class Reachability {
 public:
  static NetworkReachability Current();
  static bool IsReachable() { return Current() != NetworkReachability::NotReachable; }

  // Tests and headless runs pin the answer; nullopt asks the OS again.
  static void SetOverride(std::optional<NetworkReachability> value);
  static std::optional<NetworkReachability> Override();

  // The OS answer, ignoring any override.
  static NetworkReachability FromSystem();
};

}  // namespace platform
