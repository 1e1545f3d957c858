#pragma once
// A fresh world with input attached to its frame loop and an 800×600 screen.
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTypes.h"
#include "support/SceneFixture.h"

namespace inputtest {

using namespace platform;

class InputFixture : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        InputSystem::Reset();
        RegisterInputTypes();
        InputSystem::Attach(*engine);
        InputSystem::SetScreenSize(800, 600);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        InputSystem::Reset();
    }
};

// Reads input from Update, as game code does, one entry per frame.
class KeyProbe : public Behaviour {
public:
    KeyCode key = KeyCode::R;
    struct Frame {
        bool held, down, up;
    };
    std::vector<Frame> frames;
    void Update() override { frames.push_back({Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)}); }
};

}  // namespace inputtest
