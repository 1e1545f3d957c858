#pragma once
// The few screen widgets the shot writes: the aim indicator and scope overlay (a colour and a
// visible switch), the distance and zone labels (a text), and the zoom slider. They stand in
// for the UI widgets until those land; the rifle and the aim ray only use what is declared here.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace game {

// An image whose colour the aim ray sets; `enabled` shows or hides it.
class AimImage : public platform::Behaviour {
public:
    platform::Color color = platform::Color::white();
    void SetColor(platform::Color c) { color = c; }

    static void Reflect(platform::TypeBuilder<AimImage>& t) { t.field("color", &AimImage::color); }
};

// A text label; `enabled` shows or hides it.
class AimText : public platform::Behaviour {
public:
    std::string text;
    void SetText(std::string s) { text = std::move(s); }

    static void Reflect(platform::TypeBuilder<AimText>& t) { t.field("text", &AimText::text); }
};

// A slider from minValue to maxValue. Changing the value sends `onValueChanged` (a method name,
// no argument) to `receiver`.
class ZoomSlider : public platform::Behaviour {
public:
    float value = 0.f;
    float minValue = 0.f;
    float maxValue = 1.f;
    platform::Ref<platform::GameObject> receiver;
    std::string onValueChanged = "sliderValue";

    void SetValue(float v);

    static void Reflect(platform::TypeBuilder<ZoomSlider>& t) {
        t.field("value", &ZoomSlider::value)
            .field("minValue", &ZoomSlider::minValue)
            .field("maxValue", &ZoomSlider::maxValue)
            .field("receiver", &ZoomSlider::receiver)
            .field("onValueChanged", &ZoomSlider::onValueChanged)
            .method("SetValue", &ZoomSlider::SetValue);
    }
};

// Shows a label object and sets its text.
inline void ShowLabel(platform::GameObject* label, const std::string& text) {
    if (!label) return;
    label->SetActive(true);
    if (auto* t = label->GetComponent<AimText>()) t->SetText(text);
}

}  // namespace game
