// How a picture of the gameplay set gives up: one error line, and the tool's exit code.
#pragma once
#include <spdlog/spdlog.h>

#include <string>

inline int fail(const std::string& why) {
    spdlog::error("gameshots: {}", why);
    return 1;
}
