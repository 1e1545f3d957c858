/*
 * Splits tagged text into styled runs in one pass over the characters. Open tags sit on a stack,
 * and the style of the text being gathered is recomputed from that stack whenever a tag is
 * accepted. Text gathered so far is flushed before the stack changes, so it keeps the style it was
 * read under. Stripping goes through the same parser, so it removes exactly the tags that drawing
 * would honour.
 */
#include "platform/ui/RichText.h"

#include <charconv>
#include <cstdlib>

namespace platform {
namespace {

struct Style {
    enum Kind { Size, ColorTag, Bold, Italic } kind;
    float size = 0.f;
    Color color;
};

// Accepts a value with or without double quotes. Names must match exactly in lower case, while hex
// digits may be either case.
std::optional<Color> ParseColor(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        // Alpha starts at 255 and is replaced only by the eight-digit form: #ff8000 gives 255,
        // 128, 0, 255.
        unsigned bytes[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < v.size() / 2; ++i) {
            auto [p, ec] = std::from_chars(v.data() + i * 2, v.data() + i * 2 + 2, bytes[i], 16);
            // The end pointer is checked too, because from_chars succeeds on a valid prefix: "1g"
            // would otherwise pass as 1.
            if (ec != std::errc() || p != v.data() + i * 2 + 2) return std::nullopt;
        }
        return Color::FromBytes(static_cast<int>(bytes[0]), static_cast<int>(bytes[1]), static_cast<int>(bytes[2]),
                                static_cast<int>(bytes[3]));
    }
    struct Named {
        const char* name;
        Color c;
    };
    static const Named named[] = {{"white", Color::white()},   {"black", Color::black()},
                                  {"red", Color::red()},       {"green", Color::green()},
                                  {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
                                  {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                  {"gray", {0.5f, 0.5f, 0.5f, 1}}};
    for (const auto& n : named)
        if (v == n.name) return n.c;
    return std::nullopt;
}

// Reads the tag starting at text[0] == '<'; the opening style or the closing kind, and its length.
bool ReadTag(std::string_view text, bool& closing, Style& style, size_t& length) {
    // The outputs may be partly written when this returns false, so callers use them only on
    // success.
    size_t end = text.find('>');
    if (end == std::string_view::npos) return false;
    std::string_view body = text.substr(1, end - 1);
    length = end + 1;
    closing = !body.empty() && body[0] == '/';
    if (closing) body.remove_prefix(1);
    std::string_view name = body, value;
    if (size_t eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
    }
    if (closing && !value.empty()) return false;
    if (name == "b" || name == "i") {
        if (!value.empty()) return false;
        style.kind = name == "b" ? Style::Bold : Style::Italic;
        return true;
    }
    if (name == "size") {
        style.kind = Style::Size;
        if (closing) return true;
        float v = 0.f;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        // The number must fill the whole value and be positive: "20" passes, "20px" and "0" do
        // not. A run size of 0 is kept to mean the text's own size.
        if (ec != std::errc() || p != value.data() + value.size() || v <= 0.f) return false;
        style.size = v;
        return true;
    }
    if (name == "color") {
        style.kind = Style::ColorTag;
        if (closing) return true;
        auto c = ParseColor(value);
        if (!c) return false;
        style.color = *c;
        return true;
    }
    return false;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<Style> stack;
    TextRun current;
    auto styled = [&] {
        TextRun r;
        // Walks from the outermost tag inwards, so an inner size or colour overrides an outer one,
        // and closing it brings the outer one back.
        for (const Style& s : stack) {
            if (s.kind == Style::Size) r.size = s.size;
            if (s.kind == Style::ColorTag) r.color = s.color;
            if (s.kind == Style::Bold) r.bold = true;
            if (s.kind == Style::Italic) r.italic = true;
        }
        return r;
    };
    auto flush = [&] {
        if (current.text.empty()) return;
        // Joins text to the previous run when the styles are equal, so "a<b></b>c" ends as one run
        // "ac". This matters to drawing, which wraps only text made of a single run.
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.size == current.size && last.color == current.color && last.bold == current.bold &&
                last.italic == current.italic) {
                last.text += current.text;
                current.text.clear();
                return;
            }
        }
        runs.push_back(std::move(current));
        current = TextRun{};
    };
    current = styled();
    for (size_t i = 0; i < text.size();) {
        bool closing = false;
        Style style{};
        size_t length = 0;
        if (text[i] == '<' && ReadTag(text.substr(i), closing, style, length)) {
            // A closing tag must match the innermost open one: in "<b><i>x</b>" the </b> stays as
            // text and the italic stays open.
            bool applies = !closing || (!stack.empty() && stack.back().kind == style.kind);
            if (applies) {
                // Must come before the stack changes, while current still carries the old style.
                flush();
                if (closing) stack.pop_back();
                else stack.push_back(style);
                std::string pending = std::move(current.text);
                current = styled();
                current.text = std::move(pending);
                i += length;
                continue;
            }
        }
        // A rejected '<' uses up only itself, so a valid tag later in the same stretch is still
        // found: in "<a <b>x" the <b> works.
        current.text += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& r : ParseRichText(text)) out += r.text;
    return out;
}

}  // namespace platform
