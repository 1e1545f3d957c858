/*
 * Hands each question to the installed tap, or reads the live answer when none is set; the
 * fixed-value Ask wraps its number in a lambda to share that path.
 */
#include "platform/core/Outside.h"

#include <utility>

namespace platform {
namespace {
Outside::Tap& CurrentTap() {
    static Outside::Tap tap;
    return tap;
}
}  // namespace

int64_t Outside::Ask(std::string_view what, int64_t live) {
    return Ask(what, [live] { return live; });
}

int64_t Outside::Ask(std::string_view what, const std::function<int64_t()>& live) {
    const Tap& tap = CurrentTap();
    return tap ? tap(what, live) : live();
}

void Outside::SetTap(Tap tap) { CurrentTap() = std::move(tap); }

}  // namespace platform
