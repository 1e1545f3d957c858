/*
 * Gives UI tests a world in which scene bindings can be observed. UiFixture registers the UI types
 * and MenuProbe, then fixes the screen size; after that a test loads a scene or builds controls
 * with the Make helpers, and sends input through Click or UiEventSystem. Bound calls are found by
 * the names MenuProbe reflects, and the probe stores their arguments for the test to read.
 */
#pragma once
// Shared set-up of the UI tests: a world with the UI types, a probe that bound calls land on, and
// helpers that build canvases and controls in code.
#include <string>
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/SceneFixture.h"

namespace uitest {

using namespace platform;

class MenuProbe : public Behaviour {
public:
    int plays = 0;
    std::vector<int> choices;
    std::vector<float> volumes;
    void Play() { ++plays; }
    void Choose(int i) { choices.push_back(i); }
    // Filled by a button's animation transition, in the order in which the triggers arrive.
    std::vector<std::string> triggers;
    void SetVolume(float v) { volumes.push_back(v); }
    void SetTrigger(const std::string& t) { triggers.push_back(t); }
    // Bindings look methods up by these strings, so a changed string breaks the scenes that name
    // it even though the code still compiles.
    static void Reflect(TypeBuilder<MenuProbe>& t) {
        t.method("Play", &MenuProbe::Play)
            .method("Choose", &MenuProbe::Choose)
            .method("SetVolume", &MenuProbe::SetVolume)
            .method("SetTrigger", &MenuProbe::SetTrigger);
    }
};

class UiFixture : public wildscope::testing::SceneFixture {
protected:
    UiFixture() : SceneFixture(std::filesystem::path(WILDSCOPE_TEST_DIR) / "fixtures") {}
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterUiTypes();
        RegisterType<MenuProbe, Behaviour>("MenuProbe");
        // 1.5 times the 1280x720 reference size; the pixel coordinates in the tests depend on this
        // scale.
        ui().SetScreenSize({1920.f, 1080.f});
    }
    UiSystem& ui() { return UiSystem::Get(*engine); }

    Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject* go = Spawn(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortOrder = sortOrder;
        return c;
    }
    // Size and position are canvas units: at scale 1.5 a width of 200 covers 300 px.
    UiRect* MakeRect(const std::string& name, Transform* parent, Vector2 size, Vector2 pos = {0.f, 0.f}) {
        GameObject* go = Spawn(name, parent);
        auto* r = go->AddComponent<UiRect>();
        r->sizeDelta = size;
        r->anchoredPosition = pos;
        return r;
    }
    // A button with an image whose clicks are counted in `clicks`.
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 size, Vector2 pos, int& clicks) {
        UiRect* r = MakeRect(name, parent, size, pos);
        r->gameObject()->AddComponent<Image>();
        auto* b = r->gameObject()->AddComponent<Button>();
        // Holds a reference to the caller's counter, which must outlive any click on this button.
        b->clicked.AddListener([&clicks] { ++clicks; });
        return b;
    }
    // Press and release at one point with no move between. The default mouse pointer goes on
    // hovering afterwards, whereas a touch id does not.
    void Click(Vector2 at, int pointer = UiEventSystem::kMouse) {
        UiEventSystem::PointerDown(pointer, at);
        UiEventSystem::PointerUp(pointer, at);
    }
};

}  // namespace uitest
