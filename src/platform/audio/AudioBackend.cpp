/*
 * Builds the requested backend: null and recording kinds directly, OpenAL by trying to open the
 * device and falling back to silence when that fails.
 */
#include "platform/audio/AudioBackend.h"

#include <spdlog/spdlog.h>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"

namespace platform {

std::unique_ptr<AudioBackend> CreateAudioBackend(const AudioBackendOptions& options) {
    switch (options.kind) {
        case AudioBackendKind::Null:
            return std::make_unique<NullAudioBackend>();
        case AudioBackendKind::Recording:
            return std::make_unique<RecordingAudioBackend>(options.clock);
        // Leaves the switch for the device attempt below, the one path that can fail and so needs
        // an error text.
        case AudioBackendKind::OpenAL:
            break;
    }
    std::string error;
    if (auto al = OpenALAudioBackend::Open(options.device, &error)) {
        spdlog::info("audio: OpenAL on '{}'", al->deviceName());
        return al;
    }
    spdlog::warn("audio: cannot open OpenAL device '{}': {}; continuing without sound",
                 options.device.empty() ? "default" : options.device, error);
    return std::make_unique<NullAudioBackend>();
}

}  // namespace platform
