/*
 * Reads one local file on a worker thread that starts in the constructor. Run turns the address
 * into a path, then fills either the bytes or the error, and sets the done flag last. Until that
 * flag is set, the accessors return separate empty constants, so callers never touch what the
 * worker is still writing.
 */
#include "platform/device/FileRequest.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only s is lowered, so the prefix has to be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> FileRequest::ToPath(std::string_view address) {
  if (address.empty()) return std::nullopt;
  if (!StartsWithNoCase(address, "file://")) {
    // Anything else with a scheme (http:, jar:, ...) is not a local file.
    auto colon = address.find(':');
    auto slash = address.find('/');
    // A colon at index 1 is let through as a drive letter ("C:"), and one after a slash is part of
    // a file name.
    if (colon != std::string_view::npos && colon > 1 && (slash == std::string_view::npos || colon < slash)) {
      return std::nullopt;
    }
    return std::filesystem::path(address);
  }
  std::string_view rest = address.substr(7);
  // Removes 9 of the 10 matched characters, keeping the slash that starts the path.
  if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') return std::nullopt;  // file://host/... is not local
  std::string decoded;
  decoded.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // "%20" becomes 2 * 16 + 0 = 32, a space. A percent sign without two hex digits after it is
    // kept as written.
    if (rest[i] == '%' && i + 2 < rest.size() && HexDigit(rest[i + 1]) >= 0 && HexDigit(rest[i + 2]) >= 0) {
      decoded += static_cast<char>(HexDigit(rest[i + 1]) * 16 + HexDigit(rest[i + 2]));
      i += 2;
    } else {
      decoded += rest[i];
    }
  }
  // "file:///" + an absolute path gives extra leading slashes; keep one.
  std::size_t first = decoded.find_first_not_of('/');
  // For "///a" the first other character is at 3, so 2 are erased and "/a" stays; a path of
  // slashes alone shrinks to one.
  decoded.erase(0, first == std::string::npos ? decoded.size() - 1 : first - 1);
  return std::filesystem::path(decoded);
}

FileRequest::FileRequest(std::string address) : address_(std::move(address)) {
  worker_ = std::thread([this] { Run(); });
}

FileRequest::~FileRequest() {
  // The worker uses this object's members, and destroying a std::thread that is still joinable
  // ends the program.
  if (worker_.joinable()) worker_.join();
}

void FileRequest::Run() {
  auto path = ToPath(address_);
  if (!path) {
    error_ = "unsupported address " + address_ + " (only local files)";
  } else if (std::filesystem::is_directory(*path)) {
    error_ = "cannot read " + path->string() + ": it is a folder";
  } else if (std::error_code ec; std::filesystem::file_size(*path, ec) > kMaxBytes && !ec) {
    error_ = "cannot read " + path->string() + ": more than the " + std::to_string(kMaxBytes) +
             " bytes a file request may read";
  } else {
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
      error_ = "cannot open " + path->string() + ": " + std::strerror(errno);
    } else {
      bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (in.bad()) {
        error_ = "cannot read " + path->string() + ": " + std::strerror(errno);
        // A failed read leaves no partial data behind.
        bytes_.clear();
      }
    }
  }
  // The release store comes after the results are written, so a thread that sees it through an
  // acquire load sees them too.
  done_.store(true, std::memory_order_release);
}

const std::string& FileRequest::Error() const {
  static const std::string kPending;
  return IsDone() ? error_ : kPending;
}

const std::vector<std::uint8_t>& FileRequest::Bytes() const {
  static const std::vector<std::uint8_t> kPending;
  return IsDone() ? bytes_ : kPending;
}

std::string FileRequest::Text() const {
  const auto& b = Bytes();
  return std::string(b.begin(), b.end());
}

void FileRequest::Wait() {
  // After this join the thread is no longer joinable, so a second Wait or the destructor skips it.
  if (worker_.joinable()) worker_.join();
}

}  // namespace platform
