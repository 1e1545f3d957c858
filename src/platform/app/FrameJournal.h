#pragma once
// Records a run so it can be played again to the same outcome, and plays it back.
//
// A recording holds everything a run depends on: the build, the random seed, the scene and the
// game's own start options, the saved keys at the start, and per frame the real seconds, the
// input events and every answer the run had from outside (platform/core/Outside). Once per real second it also keeps a digest of the world (where the objects are,
// the time scale, the scene, the saved keys), so a replay can say the first second and the object
// where it departs.
//
// The file is JSON lines: a header, then one line per frame and one per digest, flushed at every
// digest so a run that is killed keeps what it had.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Engine;

struct ReplayHeader {
    std::string build;        // the recording program's build id
    uint32_t seed = 1;
    std::string scene;
    int width = 1280, height = 720;
    nlohmann::json game = nlohmann::json::object();  // the game's start options, its own to read
    nlohmann::json keys = nlohmann::json::object();  // saved progress at the start: key -> int | string
};

// The world at one second of real time.
struct WorldDigest {
    int second = 0;
    std::string scene;
    float timeScale = 1.f;
    uint64_t keys = 0;                          // hash of every saved key and value
    std::map<std::string, Vector3> objects;     // "name#n" -> world position, for the tracked objects
};

class FrameJournal {
public:
    // The build id of this program.
    static std::string BuildId();

    static std::unique_ptr<FrameJournal> Record(const std::filesystem::path& file, ReplayHeader header,
                                                std::string& error);
    // Reads a whole recording; refused with one error naming the file, line and field. A recording is
    // outside input: sizes and nesting are bounded before parsing and every field is checked.
    static std::unique_ptr<FrameJournal> Replay(const std::filesystem::path& file, std::string& error);
    ~FrameJournal();
    // The same for a recording already in memory (`name` goes into errors).
    static std::unique_ptr<FrameJournal> Parse(const std::string& name, std::string_view text, std::string& error);

    static constexpr std::uintmax_t kMaxFileBytes = 1ull << 30;
    static constexpr std::size_t kMaxLineBytes = 64u << 20;
    static constexpr std::size_t kMaxDepth = 16;

    bool replaying() const { return replaying_; }
    const ReplayHeader& header() const { return header_; }

    // Before the first scene loads: seeds the random numbers and takes over the outside answers.
    // A recording takes the saved keys of the current store into its header; a replay puts the
    // recorded keys into the current store (which should be a memory-only one: a replay never
    // touches the player's progress).
    bool Start(std::string& error);

    // The real seconds of the coming frame. A replay returns the recorded ones and queues that
    // frame's input; a recording passes `live` through.
    double BeforeFrame(double live);
    // After the frame: a recording writes it (and a digest when a second has passed); a replay
    // compares its digest with the recorded one.
    void AfterFrame(Engine& engine);

    // Replay: every recorded frame has been played, or the run departed.
    bool finished() const;
    // Replay: why the run departs from the recording ("" while it matches).
    const std::string& departure() const { return departure_; }
    int framesPlayed() const { return frame_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    int digestsCompared() const { return compared_; }
    // Recording: why the file could not be written in full ("" while it could).
    const std::string& writeError() const { return writeError_; }

    // The digest of the running world (tracked: objects at the top two levels of the hierarchy).
    static WorldDigest Digest(Engine& engine, int second);
    // "" when equal, else the first difference in words.
    static std::string Compare(const WorldDigest& recorded, const WorldDigest& now);

private:
    struct Answer {
        std::string what;
        int64_t value = 0;
    };
    struct Frame {
        double dt = 0;
        std::string events;
        std::vector<Answer> answers;  // what the run read from outside during the frame, in order
    };

    // A recorded digest as the file has it: what changed since the one before.
    struct DigestLine {
        WorldDigest head;  // second, scene, time scale, keys (objects stay empty)
        std::vector<std::pair<std::string, Vector3>> set;
        std::vector<std::string> gone;
    };

    void WriteDigest(const WorldDigest& d);
    int64_t Reply(std::string_view what, const std::function<int64_t()>& live);
    void Depart(const std::string& why);
    void CheckWritten();

    bool replaying_ = false;
    bool started_ = false;
    ReplayHeader header_;
    std::filesystem::path file_;
    std::ofstream out_;
    std::vector<Frame> frames_;
    std::vector<DigestLine> recorded_;  // in rising seconds
    size_t nextDigest_ = 0;              // the first recorded digest not yet applied to `world_`
    WorldDigest world_;                  // replay: the recorded world at the last applied digest
    std::vector<Answer> asked_;          // recording: this frame's outside answers so far
    size_t answered_ = 0;                // replay: how many of this frame's answers were given
    bool answers_ = false;               // replay: the recording keeps outside answers at all
    std::map<std::string, Vector3> written_;  // what the file's digests say so far (they hold changes only)
    double lastDt_ = 0;
    int frame_ = 0;
    int lastSecond_ = 0;
    int compared_ = 0;
    std::string departure_;
    std::string writeError_;
};

}  // namespace platform
