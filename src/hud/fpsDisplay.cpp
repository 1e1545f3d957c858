#include "hud/fpsDisplay.h"

#include <algorithm>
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
    // Real seconds: a slowed world must not read as a fast frame.
    deltaTime += (Time::unscaledDeltaTime - deltaTime) * 0.1f;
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
    // Small, in the bottom-left corner, clear of the score and the HUD's counters.
    const int h = Screen::height;
    GUIStyle style;
    style.alignment = TextAnchor::LowerLeft;
    style.fontSize = std::max(12, h / 48);
    style.color = Color(1.f, 1.f, 1.f, 0.85f);
    const float lineH = static_cast<float>(style.fontSize) * 1.5f;
    GUI::Label(Rect{8.f, static_cast<float>(h) - lineH - 4.f, 240.f, lineH}, Format(deltaTime), style);
}

}  // namespace game
