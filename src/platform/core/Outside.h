#pragma once
// What a run reads from outside the game: the network's reachability, a service's dependency
// check, another thread's progress, a file's presence, the wall clock. Every such read goes
// through Ask, so a recording can keep the answer and a replay give the same one back.
#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

class Outside {
public:
    // The answer to `what`: `live` read now, unless a tap (a recording or a replay) answers.
    static int64_t Ask(std::string_view what, int64_t live);
    // The same, reading the live answer only when the tap wants it (a replay never asks the OS).
    static int64_t Ask(std::string_view what, const std::function<int64_t()>& live);

    // A recording notes every answer; a replay hands back the recorded one. One tap at a time.
    using Tap = std::function<int64_t(std::string_view what, const std::function<int64_t()>& live)>;
    static void SetTap(Tap tap);
};

}  // namespace platform
