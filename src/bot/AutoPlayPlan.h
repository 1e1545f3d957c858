#pragma once
// What the bot plays: a list of environment and level pairs, from the command line's
// "--levels 0-29" and "--environments forest,snow" (every level of forest, then of snow).
#include <string>
#include <vector>

namespace bot {

struct AutoPlayPair {
    bool forest = true;
    int level = 0;
};

class AutoPlayPlan {
public:
    static constexpr int kLastLevel = 29;

    // "7", "0-29", "0,3,16-18"; false with a one-line error on anything else.
    static bool ParseLevels(const std::string& text, std::vector<int>& out, std::string& error);
    // "forest", "snow", "forest,snow".
    static bool ParseEnvironments(const std::string& text, std::vector<bool>& forestOut, std::string& error);
    // Every level of the first environment, then of the next.
    static std::vector<AutoPlayPair> Pairs(const std::vector<bool>& environments, const std::vector<int>& levels);
};

}  // namespace bot
