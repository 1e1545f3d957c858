// SDL events built by hand (no window) reach the Input statics.
#include <SDL_events.h>
#include <SDL_touch.h>
#include <gtest/gtest.h>

#include "InputFixture.h"

namespace inputtest {
namespace {

// Only the key symbol identifies the key; the scancode stays zero, so the handler has to map by
// symbol for these tests to pass.
SDL_Event Key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Positions and deltas are in pixels with y growing downward, as SDL reports them. Passing
// SDL_TOUCH_MOUSEID as `which` marks the event as one made up from a touch.
SDL_Event Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

SDL_Event MouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// x and y are fractions of the window from its top left, not pixels. The default device is an
// ordinary one; SDL_MOUSE_TOUCHID marks a touch made up from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Sticks range from -32768 to 32767 and triggers from 0 to 32767. The default `which` has to match
// the id in the removal event that the controller test sends.
SDL_Event Axis(Uint8 axis, Sint16 value, SDL_JoystickID which = 4) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

SDL_Event PadButton(Uint8 button, bool down, SDL_JoystickID which = 4) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = which;
    e.cbutton.button = button;
    return e;
}

// Nothing steps between the events, so one call puts them all into the same frame.
void Feed(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) InputSystem::HandleSdlEvent(e);
}

TEST_F(InputFixture, SdlKeyboardReachesKeysAndButtons) {
    Feed({Key(SDLK_SPACE, true), Key(SDLK_LSHIFT, true), Key(SDLK_d, true)});
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);

    Feed({Key(SDLK_SPACE, true, /*repeat=*/true)});  // auto-repeat is not a new press
    Step();
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));

    // One key from each group checks the mapping of letters, function keys and digits, in the same
    // frame as a release.
    Feed({Key(SDLK_SPACE, false), Key(SDLK_r, true), Key(SDLK_F5, true), Key(SDLK_3, true)});
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F5));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha3));

    // Losing focus lets go of everything held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up was sent for left shift, D, R, F5 or 3, so their release has to come from the
    // focus event.
    Feed({focus});
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputFixture, SdlMouseReachesAxesButtonsAndPosition) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Both wheel fields carry the same amount, so the result does not depend on which one is read.
    // Two notches give 0.2.
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2.f;
    // Deltas within a frame add up: x is 4 + 2 = 6, and y is 6 - 10 = -4, which flips to +4. The
    // position is the last one, with y = 600 - 90 = 510.
    Feed({Motion(10, 100, 4, 6), Motion(12, 90, 2, -10), MouseButton(SDL_BUTTON_LEFT, true, 12, 90), wheel});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 6 * kDesktopMouseLook);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 4 * kDesktopMouseLook);  // SDL's y grows downward
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::mousePosition(), Vector3(12, 510, 0));  // origin bottom left on a 600-pixel screen
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Feed({MouseButton(SDL_BUTTON_LEFT, false, 12, 90), MouseButton(SDL_BUTTON_RIGHT, true, 12, 90)});
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    // No motion was fed in this frame, so the previous frame's movement must not carry over.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);

    // Mouse events SDL makes up from touches are not clicks.
    Feed({MouseButton(SDL_BUTTON_LEFT, true, 5, 5, SDL_TOUCH_MOUSEID), Motion(5, 5, 30, 0, SDL_TOUCH_MOUSEID)});
    Step();
    // The real left button went up a frame earlier, so Fire1 could be held here only because of
    // the made-up press.
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
}

TEST_F(InputFixture, SdlFingersBecomePixelTouchesFromTheBottomLeft) {
    // On the 800 x 600 screen x is 0.25 * 800 = 200, and y is flipped: (1 - 0.25) * 600 = 450.
    Feed({Finger(SDL_FINGERDOWN, 42, 0.25f, 0.25f)});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // Finger 42 goes from (200, 450) to (400, 300), a delta of (200, -150). Finger 43 comes from
    // another device and is shown as id 1, not by its SDL id.
    Feed({Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 43, 0.9f, 0.9f, /*device=*/5)});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(200, -150));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    // The ended finger is still listed for this frame beside the resting one. Counting the made-up
    // touch as well would give three.
    Feed({Finger(SDL_FINGERUP, 42, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);  // the touch SDL makes up from the mouse is ignored
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
}

TEST_F(InputFixture, SdlControllerMovesLooksFiresAndJumps) {
    // SDL reports a stick pushed up as negative, so Vertical flips the sign. The negative range is
    // one step longer than the positive one, yet both ends have to read as 1.
    Feed({Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768),
          Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000), Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000),
          PadButton(SDL_CONTROLLER_BUTTON_A, true)});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);  // stick pushed up walks forward
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton0));

    // The trigger lets go only below 0.4, so hovering near half travel does not chatter.
    Feed({Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 15000)});
    Step();
    EXPECT_TRUE(Input::GetButton("Fire1"));
    Feed({Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1000)});
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));

    // Unplugging releases what it held.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 4;
    // Button A, the left trigger and the left stick never got a release event, so all three have
    // to be cleared by the removal. Fire1 is not checked because its trigger was let go before.
    Feed({removed});
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetButtonUp("Fire2"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

}  // namespace
}  // namespace inputtest
