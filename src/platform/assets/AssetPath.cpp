/*
 * Brings asset paths and references between files into one relative form with single slashes.
 * Normalize refuses ".." outright, while Join resolves a reference against a folder and lets ".."
 * climb as long as it stays under the root. Split only cuts an address in two and checks nothing,
 * so its file part still has to go through Normalize.
 */
#include "platform/assets/AssetPath.h"

#include <vector>

namespace platform {

// Drops empty and "." segments, so "ui//./a.png/" gives "ui/a.png". Letter case is kept, so
// "A.png" and "a.png" stay different.
std::optional<std::string> AssetPath::Normalize(std::string_view path, std::string* reason) {
    auto refuse = [&](const char* why) -> std::optional<std::string> {
        if (reason) *reason = why;
        return std::nullopt;
    };
    if (path.empty()) return refuse("empty asset path");
    if (path.find('\0') != std::string_view::npos) return refuse("asset path contains a NUL byte");
    if (path.find('\\') != std::string_view::npos) return refuse("asset path uses backslashes");
    if (path.front() == '/') return refuse("absolute paths are refused; give a path under the content roots");
    if (path.size() >= 2 && path[1] == ':')
        return refuse("absolute paths are refused; give a path under the content roots");

    std::vector<std::string_view> parts;
    size_t start = 0;
    // With <= a trailing slash yields one last empty segment; substr accepts a start equal to the
    // size.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(start, end - start);
        // Refused even where it would cancel out, as in "a/../b".
        if (seg == "..") return refuse("path escapes the content roots (\"..\")");
        if (!seg.empty() && seg != ".") parts.push_back(seg);
        start = end + 1;
    }
    if (parts.empty()) return refuse("empty asset path");

    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return out;
}

// Cuts at the first '#', so "m.gltf#a#b" gives "m.gltf" and "a#b". A trailing '#' gives an empty
// fragment, the same as none.
void AssetPath::Split(std::string_view address, std::string* file, std::string* fragment) {
    size_t hash = address.find('#');
    if (hash == std::string_view::npos) {
        *file = std::string(address);
        fragment->clear();
    } else {
        *file = std::string(address.substr(0, hash));
        *fragment = std::string(address.substr(hash + 1));
    }
}

std::optional<std::string> AssetPath::Join(std::string_view folder, std::string_view reference,
                                           std::string* reason) {
    auto refuse = [&](const char* why) -> std::optional<std::string> {
        if (reason) *reason = why;
        return std::nullopt;
    };
    std::string ref;
    for (size_t i = 0; i < reference.size(); ++i) {
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // "%20" becomes 2 * 16 + 0 = 32, a space; an incomplete escape stays as text. Decoding
        // comes before the checks below, so an escaped ':' or '/' is judged like a plain one.
        if (reference[i] == '%' && i + 2 < reference.size() && hex(reference[i + 1]) >= 0 &&
            hex(reference[i + 2]) >= 0) {
            ref += static_cast<char>(hex(reference[i + 1]) * 16 + hex(reference[i + 2]));
            i += 2;
        } else {
            ref += reference[i];
        }
    }
    if (ref.find(':') != std::string::npos) return refuse("references with a scheme or drive are refused");
    if (ref.empty() || ref.front() == '/') return refuse("absolute paths are refused");
    if (ref.find('\\') != std::string::npos || ref.find('\0') != std::string::npos)
        return refuse("reference uses backslashes or NUL bytes");

    std::vector<std::string> parts;
    auto push = [&](std::string_view text) -> bool {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('/', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view seg = text.substr(start, end - start);
            // Folder "models/ship" with "../tex/a.png" gives "models/tex/a.png". A third ".." in a
            // row would find parts empty and fail.
            if (seg == "..") {
                if (parts.empty()) return false;
                parts.pop_back();
            } else if (!seg.empty() && seg != ".") {
                parts.emplace_back(seg);
            }
            start = end + 1;
        }
        return true;
    };
    if (!push(folder) || !push(ref)) return refuse("path escapes the content roots (\"..\")");
    if (parts.empty()) return refuse("empty asset path");
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return out;
}

// A path without a slash gives an empty folder, which Join takes as the content root.
std::string AssetPath::Folder(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

}  // namespace platform
