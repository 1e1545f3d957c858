// Recordings (--replay FILE): any bytes are refused with a message naming the file, or read whole.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/app/FrameJournal.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto journal = platform::FrameJournal::Parse(
        "fuzz.wsrec", std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!journal && error.rfind("fuzz.wsrec: ", 0) != 0) __builtin_trap();  // every refusal names the file
    return 0;
}
