#pragma once
// Rich text: <size=N>, <color=#rrggbb[aa]|name>, <b> and <i> tags split a string into styled runs.
// A tag that does not parse, or a closing tag that matches no open one, stays in the text as written;
// a tag left open runs to the end.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct TextRun {
    std::string text;
    float size = 0.f;  // 0: the text's own size
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> ParseRichText(std::string_view text);
inline TextRun PlainRun(std::string text) {
    TextRun r;
    r.text = std::move(text);
    return r;
}
// The text without its tags.
std::string StripRichText(std::string_view text);

}  // namespace platform
