// Scene and prefab files: any bytes are refused with a message or read whole, never more.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "GameTypes.h"
#include "platform/scene/ContentRoots.h"
#include "platform/scene/SceneData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    // Prefab instances and asset fields in the inputs resolve against the real content.
    platform::ContentRoots::Set({WILDSCOPE_SOURCE_CONTENT, WILDSCOPE_BUILD_CONTENT});
    game::RegisterGameTypes();  // the same set the program registers
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto scene = platform::SceneData::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!scene && error.rfind("fuzz.json", 0) != 0) __builtin_trap();  // every refusal names the file
    return 0;
}
