/*
 * Gives each enumeration a FieldCodec specialisation, stamped out by one macro from a table of
 * names. A name's index in its table is the enumerator's value, so the two lists must keep the
 * same order and length. The codecs cast to and from int and leave the lookup to the two functions
 * in detail.
 */
#pragma once
// The UI's enumerations. Scene files may name a value ("MiddleCenter") or give its number.
#include <span>
#include <string>

#include "platform/core/FieldCodec.h"

namespace platform {

// Same order as the renderer's text alignment, so the two convert by value.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// Scene files may hold the bare number, so reordering enumerators changes what existing files
// mean; this goes for the other enumerations here too.
enum class ImageType { Simple, Filled };
// Horizontal fills from the left, vertical from the bottom, radial clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Overflow is 1 both here and in VerticalWrapMode; as scoped enumerations they can share the name
// without clashing.
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class Transition { None, ColorTint, Animation, SpriteSwap };
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScrollMovement { Clamped, Unrestricted };
// What a binding passes: nothing, a fixed value, or the control's own value (a slider's float).
enum class BindingArgument { None, Bool, Int, Float, String, Value };

namespace detail {
// Writes out only on success and error only on failure. A string must equal a name exactly,
// including case; an integer must be a valid index into names.
bool ReadNamedEnum(const json& j, int& out, std::span<const char* const> names, std::string& error);
// Gives the name as a JSON string, or the bare number when value has no entry in names.
json WriteNamedEnum(int value, std::span<const char* const> names);
}  // namespace detail

// Needs to be used inside namespace platform, where it specialises FieldCodec and finds detail.
// Read goes through a local int, so v keeps its old value when the lookup fails. The variadic part
// becomes kNames, whose length sets the range of accepted numbers.
#define WILDSCOPE_NAMED_ENUM_CODEC(E, ...)                                                   \
    template <>                                                                              \
    struct FieldCodec<E> {                                                                   \
        static constexpr const char* kNames[] = {__VA_ARGS__};                              \
        static bool Read(const json& j, E& v, FieldReadContext&, std::string& e) {           \
            int i = 0;                                                                       \
            if (!detail::ReadNamedEnum(j, i, kNames, e)) return false;                       \
            v = static_cast<E>(i);                                                           \
            return true;                                                                     \
        }                                                                                    \
        static json Write(const E& v) { return detail::WriteNamedEnum(static_cast<int>(v), kNames); } \
        static void Copy(const E& s, E& d, const FieldCopyContext&) { d = s; }               \
    };

// Each table repeats its enumeration's order: "MiddleCenter" is fifth here and has the value 4.
// BindingArgument's names are in lower case, unlike the others, so a file says "float", not
// "Float".
WILDSCOPE_NAMED_ENUM_CODEC(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                           "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
WILDSCOPE_NAMED_ENUM_CODEC(ImageType, "Simple", "Filled")
WILDSCOPE_NAMED_ENUM_CODEC(FillMethod, "Horizontal", "Vertical", "Radial360")
WILDSCOPE_NAMED_ENUM_CODEC(HorizontalWrapMode, "Wrap", "Overflow")
WILDSCOPE_NAMED_ENUM_CODEC(VerticalWrapMode, "Truncate", "Overflow")
WILDSCOPE_NAMED_ENUM_CODEC(Transition, "None", "ColorTint", "Animation", "SpriteSwap")
WILDSCOPE_NAMED_ENUM_CODEC(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
WILDSCOPE_NAMED_ENUM_CODEC(CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
WILDSCOPE_NAMED_ENUM_CODEC(ScrollMovement, "Clamped", "Unrestricted")
WILDSCOPE_NAMED_ENUM_CODEC(BindingArgument, "none", "bool", "int", "float", "string", "value")

#undef WILDSCOPE_NAMED_ENUM_CODEC

}  // namespace platform
