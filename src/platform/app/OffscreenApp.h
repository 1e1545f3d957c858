#pragma once
// The game's frames without a display (EGL surfaceless): runs a number of
// frames on a fixed step and writes the last one as a PNG.
#include <string>

#include "platform/app/AppSession.h"

namespace platform {

struct OffscreenOptions {
    SessionOptions session;
    int width = 1280, height = 720;
    int frames = 1;
    double dt = 1.0 / 60.0;
    std::string screenshot;  // PNG to write; empty writes nothing
    std::filesystem::path framesDir;  // every frame as a numbered PNG here (frame_000001.png, ...)
};

class OffscreenApp {
public:
    // Exit code: 0 when the frames ran and the picture was written; 1 with
    // one error line otherwise (no GPU, refused scene, unwritable file).
    static int Run(const OffscreenOptions& options);
};

}  // namespace platform
