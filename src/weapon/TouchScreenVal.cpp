/*
 * Turns the fingers on one screen rectangle into a press, a release, a stick direction or a drag
 * offset, and draws the control. Initial places AreaTouch, and the four readers test touches
 * against it. Each reader first puts the knob back at rest; the two direction readers then move it
 * under a live finger. Those two share one reference point and tracking_, so calling both in a
 * frame with fixdrag shifts the reference twice.
 */
#include "weapon/TouchScreenVal.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/GUI.h"

namespace game {

using namespace platform;

namespace {

bool Live(TouchPhase p) { return !IsTouchOver(p); }

// Touch positions have the origin at the bottom left; the controls work from the top left.
Vector2 TopLeft(const Touch& t) { return {t.position.x, static_cast<float>(Screen::height) - t.position.y}; }

Vector2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

void TouchScreenVal::Reflect(StructFields<TouchScreenVal>& f) {
    f.field("Position", &TouchScreenVal::Position)
        .field("ButtonArea", &TouchScreenVal::ButtonArea)
        .field("ImgBG", &TouchScreenVal::ImgBG)
        .field("ImgButton", &TouchScreenVal::ImgButton);
}

// Placing the area here lets the readers work at once; a default-constructed control has a
// zero-size area until Update, Draw or Initial runs.
TouchScreenVal::TouchScreenVal(Rect area, TouchPosition position) : Position(position), ButtonArea(area) {
    Initial();
}

bool TouchScreenVal::Inside(Vector2 p) const {
    return p.x >= AreaTouch.x && p.x <= AreaTouch.x + AreaTouch.width && p.y >= AreaTouch.y &&
           p.y <= AreaTouch.y + AreaTouch.height;
}

// True if at least one finger inside is live, while IsPressed keeps the state of the last touch
// inside. With no touch inside, IsPressed is left as it was.
bool TouchScreenVal::OnTouchPress() {
    buttonPosition = buttonPositionInitial;
    bool pressed = false;
    for (const Touch& t : Input::touches()) {
        if (!Inside(TopLeft(t))) continue;
        // A resting finger jitters between Moved and Stationary; both keep the control held.
        IsPressed = Live(t.phase);
        pressed = pressed || IsPressed;
    }
    return pressed;
}

// Also writes IsPressed, so a finger that still rests inside marks the control as held even though
// the result is false.
bool TouchScreenVal::OnTouchRelease() {
    buttonPosition = buttonPositionInitial;
    bool released = false;
    for (const Touch& t : Input::touches()) {
        if (!Inside(TopLeft(t))) continue;
        IsPressed = Live(t.phase);
        released = released || !IsPressed;
    }
    return released;
}

// Sums the offsets of the live fingers inside and returns only the direction of the sum; its
// length is dropped.
Vector2 TouchScreenVal::OnTouchDirection(bool fixdrag) {
    buttonPosition = buttonPositionInitial;
    Vector2 result{0.f};
    bool any = false;
    for (const Touch& t : Input::touches()) {
        Vector2 p = TopLeft(t);
        if (!Live(t.phase) || !Inside(p)) continue;
        any = true;
        // A finger that slid in from outside starts its own reference, like a fresh touch.
        if (t.phase == TouchPhase::Began || !tracking_) {
            controllerPositionNext = controllerPositionTemp = p;
        } else {
            controllerPositionNext = p;
            Vector2 d = p - controllerPositionTemp;
            // Points here have y growing downward, so y is negated: a finger moved 10 pixels up
            // has d.y = -10 and adds +10.
            result += Vector2{d.x, -d.y};
            // With the reference at 100 and the finger resting at 120, successive calls see 20,
            // then 10, then 5.
            if (fixdrag) controllerPositionTemp += (p - controllerPositionTemp) * 0.5f;
        }
        tracking_ = true;
        buttonPosition = p;
        IsPressed = true;
    }
    // Forgetting the reference once no live finger is inside keeps the next one from being
    // measured against an old point.
    if (!any) tracking_ = false;
    float len = glm::length(result);
    // The length test avoids dividing by zero when the finger has not moved from its reference.
    return len > 0.f ? result / len : Vector2{0.f};
}

// Shares the reference handling of OnTouchDirection, but assigns the offset instead of summing it,
// so with several fingers inside the last one listed decides, and the result stays in pixels.
Vector2 TouchScreenVal::OnDragDirection(bool fixdrag) {
    buttonPosition = buttonPositionInitial;
    Vector2 result{0.f};
    bool any = false;
    for (const Touch& t : Input::touches()) {
        Vector2 p = TopLeft(t);
        if (!Live(t.phase) || !Inside(p)) continue;
        any = true;
        if (t.phase == TouchPhase::Began || !tracking_) {
            controllerPositionNext = controllerPositionTemp = p;
            result = Vector2{0.f};
        } else {
            controllerPositionNext = p;
            result = p - controllerPositionTemp;
            if (fixdrag) controllerPositionTemp += (p - controllerPositionTemp) * 0.5f;
        }
        tracking_ = true;
        buttonPosition = p;
        IsPressed = true;
    }
    if (!any) tracking_ = false;
    return result;
}

void TouchScreenVal::Update() {
    const auto& touches = Input::touches();
    if (touches.empty()) IsPressed = false;
    for (const Touch& t : touches)
        if (IsTouchOver(t.phase)) IsPressed = false;
    Initial();
}

void TouchScreenVal::Initial() {
    // Read on each call so that a changed screen size moves the control. On a 1920 wide screen, a
    // 200 wide area with x offset -20 anchored TopRight lands at 1920 - 200 - 20 = 1700.
    const int W = Screen::width, H = Screen::height;
    const int x0 = static_cast<int>(ButtonArea.x), y0 = static_cast<int>(ButtonArea.y);
    const int w = static_cast<int>(ButtonArea.width), h = static_cast<int>(ButtonArea.height);
    int x = x0, y = y0;
    switch (Position) {
        case TouchPosition::Top: x = W / 2 - w / 2 + x0; y = y0; break;
        case TouchPosition::Middle: x = W / 2 - w / 2 + x0; y = H / 2 - h / 2 + y0; break;
        case TouchPosition::Bottom: x = W / 2 - w / 2 + x0; y = H - h + y0; break;
        case TouchPosition::TopLeft: x = x0; y = y0; break;
        case TouchPosition::TopRight: x = W - w + x0; y = y0; break;
        case TouchPosition::MiddleLeft: x = x0; y = H / 2 - h / 2 + y0; break;
        case TouchPosition::MiddleRight: x = W - w + x0; y = H / 2 - h / 2 + y0; break;
        case TouchPosition::BottomLeft: x = x0; y = H - h + y0; break;
        case TouchPosition::BottomRight: x = W - w + x0; y = H - h + y0; break;
    }
    AreaTouch = Rect{static_cast<float>(x), static_cast<float>(y), ButtonArea.width, ButtonArea.height};
    if (!placed_) {
        // The knob starts at rest in the middle rather than gliding in from the corner.
        buttonPositionInitial = buttonPosition = Centre(AreaTouch);
        placed_ = true;
    }
}

void TouchScreenVal::Draw() {
    // Must come first: drawing uses the AreaTouch and IsPressed that Update refreshes.
    Update();
    // Eases the rest position toward the area's centre, by 6% in a 0.02 s frame; the clamp stops a
    // long frame from overshooting.
    float t = Mathf::Clamp01(3.f * Time::deltaTime);
    buttonPositionInitial += (Centre(AreaTouch) - buttonPositionInitial) * t;
    if (ImgBG) GUI::DrawTexture(AreaTouch, ImgBG.ptr);
    if (ImgButton) {
        // The knob is half as wide as the area and grows while held: for a 200 wide area, 100 at
        // rest and 150 pressed.
        float side = AreaTouch.width * 0.5f * (IsPressed ? 1.5f : 1.f);
        GUI::DrawTexture({buttonPosition.x - side * 0.5f, buttonPosition.y - side * 0.5f, side, side},
                         ImgButton.ptr);
    }
}

}  // namespace game
