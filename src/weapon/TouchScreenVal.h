#pragma once
// One on-screen touch control of the player rig: a rectangle anchored to an edge or the centre of
// the screen that reads the fingers on it as a press, a release, a stick direction or a drag.
// Works in screen pixels with the origin at the top left; touches (bottom-left origin) are flipped.
#include <memory>

#include "platform/assets/TextureData.h"
#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace game {

enum class TouchPosition {
    Top = 0,
    Middle = 1,
    Bottom = 2,
    TopLeft = 3,
    TopRight = 4,
    MiddleLeft = 5,
    MiddleRight = 6,
    BottomLeft = 7,
    BottomRight = 8,
};

class TouchScreenVal {
public:
    TouchScreenVal() = default;
    TouchScreenVal(platform::Rect area, TouchPosition position);

    // Set in the scene through the owning component.
    TouchPosition Position = TouchPosition::TopLeft;
    platform::Rect ButtonArea{};  // size, and offset from the anchor
    platform::Asset<platform::TextureData> ImgBG;
    platform::Asset<platform::TextureData> ImgButton;

    // Run-time state.
    platform::Rect AreaTouch{};  // the control on the current screen
    bool IsPressed = false;
    platform::Vector2 controllerPositionTemp{0.f};  // where the finger started (or recently was)
    platform::Vector2 controllerPositionNext{0.f};  // where the finger is
    platform::Vector2 buttonPosition{0.f};          // where the knob is drawn
    platform::Vector2 buttonPositionInitial{0.f};   // the knob's rest position

    // A finger went down or rests on the control this frame.
    bool OnTouchPress();
    // A finger on the control lifted (or was cancelled) this frame.
    bool OnTouchRelease();
    // Stick: unit direction (y up) from where the finger first touched, or zero.
    platform::Vector2 OnTouchDirection(bool fixdrag);
    // Drag pad: the finger's offset from the reference in pixels (y down); with fixdrag the reference
    // follows the finger halfway each call, so this is the finger's recent movement.
    platform::Vector2 OnDragDirection(bool fixdrag);
    // Clears the press once fingers lift and re-places the control on the screen.
    void Update();
    // Places AreaTouch against its anchor on the current screen.
    void Initial();
    // Interface drawing: background over the area, knob under the finger.
    void Draw();

    static void Reflect(platform::StructFields<TouchScreenVal>& f);

private:
    bool Inside(platform::Vector2 topLeftPoint) const;
    bool placed_ = false;
    bool tracking_ = false;  // a finger on the control has set the reference
};

}  // namespace game
