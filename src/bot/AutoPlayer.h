#pragma once
// The bot player (`--autoplay`): plays the real game from whatever scene it starts in, through
// the start-up chain, the menus and choosers, the level list and the level, as a player's hands
// would: clicks and taps at the screen positions of the controls it finds in the UI tree, keys,
// buttons and mouse motion through the input layer's feed. It runs a list of environment and
// level pairs and prints one line per level as it ends.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "bot/AutoPlayPlan.h"
#include "bot/BotHands.h"
#include "bot/BotHunter.h"

namespace platform {
class Engine;
}

namespace bot {

class AutoPlayer {
public:
    struct Result {
        AutoPlayPair pair;
        std::string result;  // "won", "lost" or "stuck"
        float gameSeconds = 0.f, limitSeconds = 0.f;
        int shots = 0, hits = 0, coins = 0, score = 0;
        std::vector<std::string> objectives;  // the objectives of the level's chain it completed
        // Ratings shown, in the order of kRatingKinds.
        std::array<int, 5> ratings{};
    };
    static constexpr std::array<const char*, 5> kRatingKinds = {"head", "brain", "heart", "lungs", "body"};

    explicit AutoPlayer(std::vector<AutoPlayPair> plan, std::FILE* out = stdout);

    // Runs the bot from the engine's input hook, once a frame after the input layer's.
    void Attach(platform::Engine& engine);
    // Plays from the next Tick, which the caller runs once a frame after the input layer's.
    void Start(platform::Engine& engine);
    // The last level's end goes back to the main menu through "home" and the program plays on (the
    // attract demo); by default the program quits once the list is played.
    void LeaveAtEnd() { leaveAtEnd_ = true; }
    // Nothing queued for the hands any more.
    bool idle() const { return !hands_.busy(); }
    // Lets go of every key and button (the player takes over).
    void Release() { hands_.Release(); }
    // One frame's decisions (the hook calls it).
    void Tick();

    bool done() const { return next_ >= plan_.size(); }
    const std::vector<Result>& results() const { return results_; }
    // Every pair played and won.
    bool allWon() const;
    static std::string Describe(const Result& r);

    // Real seconds a pair may take, menus and follow shots included, before it counts as stuck.
    static constexpr double kPairRealSeconds = 420.0;

private:
    void Menus(const std::string& scene);
    void MainMenu();
    void LevelList();
    void Level();
    void Ended(const std::string& result);
    // Reads the rating label as a shot is rated (once per shot) and counts it.
    void CountRating();
    void Finish(Result r);
    bool ClickAt(const std::string& path);
    // Wheels the view toward a tile scrolled out of it; false when there is nothing to scroll.
    bool ScrollToward(const std::string& tile, const std::string& view);
    bool TapAt(const std::string& path);
    const AutoPlayPair& pair() const { return plan_[next_]; }

    enum class Stage { Menus, Playing, Ending };

    std::vector<AutoPlayPair> plan_;
    std::FILE* out_;
    platform::Engine* engine_ = nullptr;
    size_t next_ = 0;
    std::vector<Result> results_;
    BotHands hands_;
    BotHunter hunter_;
    Stage stage_ = Stage::Menus;
    Result current_;
    double pairStarted_ = 0;
    int shownFrames_ = 0;
    bool rated_ = false;
    int coinsAtStart_ = 0;
    bool counted_ = false;
    bool leaveAtEnd_ = false;
};

}  // namespace bot
