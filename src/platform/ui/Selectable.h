#pragma once
// A control that reacts to the pointer: interactable switch and a visual transition between the
// normal, highlighted, pressed and disabled states (a colour tint on its graphic, or animation
// triggers sent as the message "SetTrigger" to its object).
#include <string>

#include "platform/assets/TextureData.h"
#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"
#include "platform/ui/UiEnums.h"
#include "platform/ui/UiGraphic.h"

namespace platform {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color::FromBytes(245, 245, 245);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1.f;
    static void Reflect(StructFields<ColorBlock>& f);
};

struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string disabledTrigger = "Disabled";
    static void Reflect(StructFields<AnimationTriggers>& f);
};

// Pictures of the other states for the SpriteSwap transition (which also applies the colour
// tint); an unset picture keeps the image's own.
struct SpriteState {
    Asset<TextureData> highlightedTexture;
    Asset<TextureData> pressedTexture;
    Asset<TextureData> disabledTexture;
    static void Reflect(StructFields<SpriteState>& f);
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Behaviour {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    AnimationTriggers animationTriggers;
    SpriteState spriteState;
    Ref<UiGraphic> targetGraphic;  // empty: the graphic on this object

    static void Reflect(TypeBuilder<Selectable>& t);

    void SetInteractable(bool on) { interactable = on; }
    // Enabled, on an active object, and interactable.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    SelectionState state() const;
    // The trigger sent on the last state change (Animation transition), for tests and tools.
    const std::string& lastTrigger() const { return lastTrigger_; }

    // Pointer callbacks from the event system; `screen` in pixels, origin bottom-left.
    virtual void OnPointerDown(int pointerId, Vector2 screen) {}
    virtual void OnPointerUp(int pointerId, Vector2 screen) {}
    virtual void OnPointerClick(int pointerId, Vector2 screen) {}
    // A selectable that drags (a slider) takes pointer moves while pressed.
    virtual bool TakesDrag() const { return false; }
    virtual void OnDrag(int pointerId, Vector2 screen) {}

    // Brings the target graphic and triggers up to date; the UI system calls it before drawing.
    void ApplyTransition();
    void OnDisable() override;

private:
    SelectionState applied_ = SelectionState::Normal;
    bool appliedOnce_ = false;
    std::string lastTrigger_;
    Asset<TextureData> normalTexture_;
    bool normalKept_ = false;
};

}  // namespace platform
