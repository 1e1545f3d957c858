#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Opens an address (store page, policy page, mail) with the OS handler.
// Only http, https, mailto and market addresses are opened; the handler
// (xdg-open by default) is started directly with the address as its one
// argument, never through a shell. In Record mode (headless runs, tests)
// nothing is started and accepted addresses are only recorded.
class UrlOpener {
 public:
  enum class Mode { System, Record };

  // True when the address was accepted (started or recorded). A refused
  // address is logged and changes nothing.
  static bool Open(std::string_view address);
  static bool IsAllowed(std::string_view address);

  static void SetMode(Mode mode);
  static Mode GetMode();
  // Accepted addresses in Record mode, oldest first.
  static std::vector<std::string> Recorded();
  static void ClearRecorded();

  // The handler program, looked up in PATH unless it holds a '/'.
  static void SetProgram(std::string program);
  static std::string Program();
};

}  // namespace platform
