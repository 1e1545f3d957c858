/*
 * Turns the two command-line lists into the bot's play order. ParseLevels and ParseEnvironments
 * split their text at commas, check each part and stop at the first bad one with an error; Pairs
 * then combines the two results. Order and duplicates are kept, so "3,3" gives level 3 twice.
 */
#include "bot/AutoPlayPlan.h"

#include <charconv>
#include <sstream>

namespace bot {

namespace {
// The whole string must be a number: "7x", an empty string and 30 all fail.
bool ParseIndex(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= 0 && out <= AutoPlayPlan::kLastLevel;
}

// An empty part between commas is kept and later rejected, but a trailing comma adds none: "3,"
// gives just "3".
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    return parts;
}
}  // namespace

bool AutoPlayPlan::ParseLevels(const std::string& text, std::vector<int>& out, std::string& error) {
    out.clear();
    for (const std::string& part : Split(text)) {
        const auto dash = part.find('-');
        int from = 0, to = 0;
        // "16-18" adds 16, 17 and 18; "18-16" fails on the order. A later bad part leaves the
        // levels already added in the output.
        const bool ok = dash == std::string::npos
                            ? ParseIndex(part, from) && ParseIndex(part, to)
                            : ParseIndex(part.substr(0, dash), from) && ParseIndex(part.substr(dash + 1), to) && from <= to;
        if (!ok) {
            error = "--levels: \"" + part + "\" is not a level or a range of levels from 0 to " + std::to_string(kLastLevel);
            return false;
        }
        for (int i = from; i <= to; ++i) out.push_back(i);
    }
    if (out.empty()) error = "--levels: no level given";
    return !out.empty();
}

bool AutoPlayPlan::ParseEnvironments(const std::string& text, std::vector<bool>& forestOut, std::string& error) {
    forestOut.clear();
    for (const std::string& part : Split(text)) {
        if (part != "forest" && part != "snow") {
            error = "--environments: \"" + part + "\" is neither forest nor snow";
            return false;
        }
        forestOut.push_back(part == "forest");
    }
    if (forestOut.empty()) error = "--environments: no environment given";
    return !forestOut.empty();
}

// Forest and snow with levels 0 and 3 give forest 0, forest 3, snow 0, snow 3.
std::vector<AutoPlayPair> AutoPlayPlan::Pairs(const std::vector<bool>& environments, const std::vector<int>& levels) {
    std::vector<AutoPlayPair> pairs;
    for (bool forest : environments)
        for (int level : levels) pairs.push_back({forest, level});
    return pairs;
}

}  // namespace bot
