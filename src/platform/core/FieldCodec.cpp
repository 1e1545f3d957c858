#include "platform/core/FieldCodec.h"

namespace platform::detail {

bool ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount, std::string& error) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        error = minCount == maxCount ? "expected an array of " + std::to_string(minCount) + " numbers"
                                     : "expected an array of " + std::to_string(minCount) + " to " +
                                           std::to_string(maxCount) + " numbers";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            error = "expected numbers in the array";
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace platform::detail
