/*
 * Update keeps a running average of the frame time, and OnGUI draws it while the stored switch is
 * on.
 */
#include "hud/fpsDisplay.h"

#include <cstdio>

#include "platform/core/Time.h"
#include "platform/device/KeyValueStore.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/GUI.h"

namespace game {

using namespace platform;

bool fpsDisplay::Shown() { return KeyValueStore::Current().GetInt(kShowKey) == 1; }

void fpsDisplay::Update() {
    // Moves a tenth of the way to the newest frame time: from 0.020 s, a 0.030 s frame gives 0.021
    // s, so single spikes barely show.
    deltaTime += (Time::deltaTime - deltaTime) * 0.1f;
    if (Input::GetKeyDown(KeyCode::F3)) KeyValueStore::Current().SetInt(kShowKey, Shown() ? 0 : 1);
}

std::string fpsDisplay::Format(float dt) {
    char buf[64];
    // A frame time of zero prints 0 fps instead of dividing by it.
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", dt * 1000.f, dt > 0.f ? 1.f / dt : 0.f);
    return buf;
}

void fpsDisplay::OnGUI() {
    if (!Shown()) return;
    const int w = Screen::width, h = Screen::height;
    GUIStyle style;
    style.alignment = TextAnchor::UpperLeft;
    style.fontSize = h * 2 / 20;
    style.color = Color(1.f, 1.f, 1.f, 1.f);
    GUI::Label(Rect{0.f, 0.f, static_cast<float>(w), static_cast<float>(h * 2 / 100)}, Format(deltaTime), style);
}

}  // namespace game
