/*
 * Builds the address of a start-up picture and refuses one that resolves outside the asset folder.
 * SafeAddress looks for control characters in the prefix, has Address build the string, turns that
 * back into a path and compares it with the resolved folder. The test therefore runs on the path
 * taken from the finished address, not on its parts.
 */
#include "services/StartupPicture.h"

#include <algorithm>
#include <system_error>

#include "platform/device/FileRequest.h"

namespace game {

namespace {

// The file request decodes percent-escapes, so a literal '%' must reach it escaped.
std::string EscapePercent(std::string_view s) {
    std::string out;
    // "a%20b" becomes "a%2520b", which decodes back to "a%20b"; unescaped it would be read as "a
    // b".
    for (char c : s) out += c == '%' ? std::string("%25") : std::string(1, c);
    return out;
}

bool Inside(const std::filesystem::path& root, const std::filesystem::path& p) {
    // Compares whole path components: from root /a/b, /a/b/c.png gives "c.png" and passes, while
    // /a/bc/d.png gives "../bc/d.png" and fails.
    auto rel = p.lexically_relative(root);
    return !rel.empty() && rel != "." && *rel.begin() != "..";
}

}  // namespace

std::string StartupPicture::Address(const std::filesystem::path& assetFolder, std::string_view prefix,
                                    std::string_view fileName) {
    std::string joined = assetFolder.string() + "/" + std::string(prefix) + std::string(fileName);
#ifdef __ANDROID__
    return joined;
#else
    return "file:///" + EscapePercent(joined);
#endif
}

std::optional<std::string> StartupPicture::SafeAddress(const std::filesystem::path& assetFolder,
                                                       std::string_view prefix, std::string_view fileName,
                                                       std::string& error) {
    if (std::any_of(prefix.begin(), prefix.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
        error = "the picture prefix holds control characters";
        return std::nullopt;
    }
    std::string address = Address(assetFolder, prefix, fileName);
    auto path = platform::FileRequest::ToPath(address);
    std::error_code ec;
    auto root = std::filesystem::weakly_canonical(assetFolder, ec);
    if (!path || ec) {
        error = "cannot read " + address;
        return std::nullopt;
    }
    // Resolves "..", "." and links, so the check is on the file that would really be read.
    auto target = std::filesystem::weakly_canonical(*path, ec);
    // weakly_canonical accepts a path whose last parts do not exist, so a missing picture is not
    // refused here.
    if (ec || !Inside(root, target)) {
        error = "the picture prefix \"" + std::string(prefix) + "\" leads outside the asset folder; " +
                std::string(fileName) + " is not read";
        return std::nullopt;
    }
    return address;
}

}  // namespace game
