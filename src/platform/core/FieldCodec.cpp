/*
 * Converts JSON numbers for the field codecs and refuses those that do not fit. ReadFloats checks
 * an array's length and hands each element to ReadFloat, while ReadWhole covers integers. Range
 * checks come before the narrowing, so a bad number gives false and a reason in error.
 */
#include "platform/core/FieldCodec.h"

#include <cmath>

namespace platform::detail {

bool ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount, std::string& error) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        error = minCount == maxCount ? "expected an array of " + std::to_string(minCount) + " numbers"
                                     : "expected an array of " + std::to_string(minCount) + " to " +
                                           std::to_string(maxCount) + " numbers";
        return false;
    }
    // Elements are written as they are read, so a failure at index 2 leaves out[0] and out[1]
    // changed. Entries past j.size() keep what the caller put there, which is how optional
    // components get defaults.
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            error = "expected numbers in the array";
            return false;
        }
        std::string why;
        if (!ReadFloat(j[i], out[i], why)) {
            error = "element " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    return true;
}

bool ReadFloat(const json& j, float& out, std::string& error) {
    if (!j.is_number()) {
        error = "expected a number";
        return false;
    }
    double d = j.get<double>();
    // Compared as a double because converting an out-of-range double to float is undefined; 1e39
    // stops here.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        error = "the number " + j.dump() + " is too large for a 32-bit float";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadWhole(const json& j, std::int64_t min, std::uint64_t max, std::int64_t& out, std::string& error) {
    if (!j.is_number_integer()) {
        error = "expected a whole number";
        return false;
    }
    // Signed and unsigned values are compared separately to avoid mixed-sign conversions. With
    // limits -128 and 127, 200 is unsigned and fails the max test, while -5 passes min and skips
    // max. Unsigned values are not compared with min, so min must be zero or lower.
    bool inRange = j.is_number_unsigned() ? j.get<std::uint64_t>() <= max
                                          : j.get<std::int64_t>() >= min &&
                                                (j.get<std::int64_t>() < 0 ||
                                                 static_cast<std::uint64_t>(j.get<std::int64_t>()) <= max);
    if (!inRange) {
        error = "the number " + j.dump() + " is out of range (" + std::to_string(min) + " to " +
                std::to_string(max) + ")";
        return false;
    }
    out = j.is_number_unsigned() ? static_cast<std::int64_t>(j.get<std::uint64_t>()) : j.get<std::int64_t>();
    return true;
}

}  // namespace platform::detail
