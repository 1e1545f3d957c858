/*
 * Converts a reflected field to and from JSON and copies it between objects, with the codec for
 * each kind of type picked at compile time. Read checks the shape and range of the JSON and
 * reports failure by returning false with a reason in the error string, Write gives the form that
 * Read understands, and Copy receives the remap table of an Instantiate. The vector codec calls
 * the codec of its element type, so nested fields share one context and one error string. The
 * functions in detail hold the number checks that the numeric codecs have in common.
 */
#pragma once
// How one reflected field reads from scene JSON, writes to JSON and copies for Instantiate.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/FieldContext.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

using json = nlohmann::json;

// Only declared, so a field type without a codec stops the build instead of being skipped at run
// time. Enable is there for the specializations that match a family of types through enable_if.
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
// out needs room for maxCount values. Quaternion and Color pass 3 and 4 with out[3] preset to 1,
// so an array of three numbers must leave that last value alone.
bool ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount, std::string& error);
// A JSON number as a finite float; false (with a reason) when it does not fit.
bool ReadFloat(const json& j, float& out, std::string& error);
// A JSON whole number within [min, max], compared before any narrowing.
bool ReadWhole(const json& j, std::int64_t min, std::uint64_t max, std::int64_t& out, std::string& error);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static bool Read(const json& j, bool& v, FieldReadContext&, std::string& e) {
        // The comma makes the result true, meaning that the read worked, whatever went into v; a
        // JSON false is still a success.
        if (j.is_boolean()) return v = j.get<bool>(), true;
        // Whole numbers count as well: 0 gives false and 2 gives true, while 1.0 is held as a
        // floating-point value and ends in the error.
        if (j.is_number_integer()) return v = j != 0, true;
        e = "expected a boolean";
        return false;
    }
    static json Write(const bool& v) { return v; }
    static void Copy(const bool& s, bool& d, const FieldCopyContext&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const json& j, T& v, FieldReadContext&, std::string& e) {
        if (!j.is_number()) {
            e = "expected a number";
            return false;
        }
        if constexpr (std::is_integral_v<T>) {
            std::int64_t whole = 0;
            // The lower limit travels signed and the upper one unsigned, so the limits of both
            // 64-bit types fit. For std::uint8_t they are 0 and 255, and 300 is refused rather
            // than wrapped to 44 by the cast below.
            if (!detail::ReadWhole(j, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                   static_cast<std::uint64_t>(std::numeric_limits<T>::max()), whole, e))
                return false;
            v = static_cast<T>(whole);
            if constexpr (std::is_same_v<T, std::uint64_t>) {
                // whole is signed and cannot hold values above 2^63 - 1, so the number is read
                // again at full width. Negatives were already refused, since the minimum for this
                // type is 0.
                if (j.is_number_unsigned()) v = j.get<std::uint64_t>();
            }
        } else if constexpr (std::is_same_v<T, float>) {
            // A number such as 1e300 is valid JSON but beyond the range of float, so it has to
            // fail here and not become infinity.
            if (!detail::ReadFloat(j, v, e)) return false;
        } else {
            v = j.get<T>();
        }
        return true;
    }
    static json Write(const T& v) { return v; }
    static void Copy(const T& s, T& d, const FieldCopyContext&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const json& j, T& v, FieldReadContext&, std::string& e) {
        std::int64_t whole = 0;
        // The number must be stored as an integer, so 2.0 is refused. The limits are those of int
        // because Write casts to int, and the message below replaces the one from ReadWhole.
        if (!j.is_number_integer() ||
            !detail::ReadWhole(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), whole, e)) {
            e = "expected an enumeration value (whole number)";
            return false;
        }
        v = static_cast<T>(whole);
        return true;
    }
    static json Write(const T& v) { return static_cast<int>(v); }
    static void Copy(const T& s, T& d, const FieldCopyContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const json& j, std::string& v, FieldReadContext&, std::string& e) {
        if (!j.is_string()) {
            e = "expected a string";
            return false;
        }
        v = j.get<std::string>();
        return true;
    }
    static json Write(const std::string& v) { return v; }
    static void Copy(const std::string& s, std::string& d, const FieldCopyContext&) { d = s; }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(const json& j, V& v, FieldReadContext&, std::string& e) {
        float f[4] = {0, 0, 0, 0};
        // Minimum and maximum are both N, so a three-component vector needs exactly three numbers.
        // v is written only after this check, so a bad array leaves the old value in place.
        if (!detail::ReadFloats(j, f, N, N, e)) return false;
        for (int i = 0; i < N; ++i) v[i] = f[i];
        return true;
    }
    static json Write(const V& v) {
        json a = json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void Copy(const V& s, V& d, const FieldCopyContext&) { d = s; }
};

// Rotations are written as Euler degrees [x, y, z]; [x, y, z, w] reads as a quaternion.
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const json& j, Quaternion& q, FieldReadContext&, std::string& e) {
        float f[4] = {0, 0, 0, 1};
        if (!detail::ReadFloats(j, f, 3, 4, e)) return false;
        // The element count picks the meaning. The quaternion constructor takes w first, hence
        // f[3] in front, and normalizing lets scene data be slightly off unit length: [0, 0, 0, 2]
        // becomes w = 1.
        q = j.size() == 3 ? Euler(f[0], f[1], f[2]) : glm::normalize(Quaternion(f[3], f[0], f[1], f[2]));
        return true;
    }
    // Four numbers in the order x, y, z, w, so Read takes them back as a quaternion without
    // passing through Euler angles.
    static json Write(const Quaternion& q) { return json::array({q.x, q.y, q.z, q.w}); }
    static void Copy(const Quaternion& s, Quaternion& d, const FieldCopyContext&) { d = s; }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
    static bool Read(const json& j, Color& c, FieldReadContext&, std::string& e) {
        // Alpha is preset to 1, so [1, 0, 0] reads as {1, 0, 0, 1}.
        float f[4] = {0, 0, 0, 1};
        if (!detail::ReadFloats(j, f, 3, 4, e)) return false;
        c = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static json Write(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }
    static void Copy(const Color& s, Color& d, const FieldCopyContext&) { d = s; }
};

template <>
struct FieldCodec<Rect> {
    static bool Read(const json& j, Rect& r, FieldReadContext&, std::string& e) {
        float f[4] = {0, 0, 0, 0};
        if (!detail::ReadFloats(j, f, 4, 4, e)) return false;
        r = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static json Write(const Rect& r) { return json::array({r.x, r.y, r.width, r.height}); }
    static void Copy(const Rect& s, Rect& d, const FieldCopyContext&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const json& j, std::vector<T>& v, FieldReadContext& ctx, std::string& e) {
        if (!j.is_array()) {
            e = "expected an array";
            return false;
        }
        // Clearing first makes the resize build fresh elements, so nothing from the old contents
        // shows through where an element's Read leaves parts unset.
        v.clear();
        v.resize(j.size());  // sized once: bound references keep pointing at these elements
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::Read(j[i], v[i], ctx, e)) {
                // Each level puts its index in front, so a bad number in nested arrays reads "[2]:
                // [0]: expected a number". Elements read before the failure stay in v.
                e = "[" + std::to_string(i) + "]: " + e;
                return false;
            }
        }
        return true;
    }
    static json Write(const std::vector<T>& v) {
        json a = json::array();
        for (const auto& x : v) a.push_back(FieldCodec<T>::Write(x));
        return a;
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, const FieldCopyContext& ctx) {
        d.resize(s.size());
        // Goes element by element, not by plain assignment, so that codecs which need the remap
        // table in ctx receive it.
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], ctx);
    }
};

template <class T>
struct FieldCodec<Asset<T>> {
    static bool Read(const json& j, Asset<T>& a, FieldReadContext& ctx, std::string& e) {
        if (j.is_null()) return a = {}, true;
        std::string path;
        if (j.is_string()) path = j.get<std::string>();
        else if (j.is_object() && j.contains("asset") && j["asset"].is_string()) path = j["asset"].get<std::string>();
        else {
            e = "expected an asset reference {\"asset\": \"path\"}";
            return false;
        }
        // The type goes along because the result comes back as a pointer to const void; the cast
        // below relies on it pointing to a T.
        auto p = ctx.ReadAsset(path, std::type_index(typeid(T)), e);
        if (!p) {
            a = {};  // an optional asset that could not be loaded: the field stays empty
            // An empty e means the missing asset is tolerated, a filled one fails the field. The
            // caller must therefore pass e in empty, or an old message would turn a tolerated miss
            // into a failure.
            return e.empty();
        }
        a.ptr = std::static_pointer_cast<const T>(p);
        a.path = path;
        return true;
    }
    // An empty path becomes null, which Read turns back into an empty reference.
    static json Write(const Asset<T>& a) { return a.path.empty() ? json() : json{{"asset", a.path}}; }
    static void Copy(const Asset<T>& s, Asset<T>& d, const FieldCopyContext&) { d = s; }
};

// Plain structs with a static Reflect(StructFields<S>&) are read and copied field by field.
template <class S>
class StructFields;

// Holds when T has a static Reflect that accepts StructFields<T>&. The forward declaration is
// enough here, as f is only a reference.
template <class T>
concept ReflectedStruct = requires(StructFields<T>& f) { T::Reflect(f); };

}  // namespace platform
