/*
 * Works out a control's visual state from its own switches and the UI system's pointer and focus
 * tracking, then pushes that state onto its graphic. The state is recomputed on each
 * ApplyTransition call. Tints and textures are written every time, whereas animation triggers go
 * out only on a change, which is why the last applied state is remembered. Disabling the control
 * clears the tint and that memory.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void ColorBlock::Reflect(StructFields<ColorBlock>& f) {
    f.field("normalColor", &ColorBlock::normalColor)
        .field("highlightedColor", &ColorBlock::highlightedColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier);
}

void AnimationTriggers::Reflect(StructFields<AnimationTriggers>& f) {
    f.field("normalTrigger", &AnimationTriggers::normalTrigger)
        .field("highlightedTrigger", &AnimationTriggers::highlightedTrigger)
        .field("pressedTrigger", &AnimationTriggers::pressedTrigger)
        .field("disabledTrigger", &AnimationTriggers::disabledTrigger);
}

void SpriteState::Reflect(StructFields<SpriteState>& f) {
    f.field("highlightedTexture", &SpriteState::highlightedTexture)
        .field("pressedTexture", &SpriteState::pressedTexture)
        .field("disabledTexture", &SpriteState::disabledTexture);
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable)
        .field("transition", &Selectable::transition)
        .field("colors", &Selectable::colors)
        .field("animationTriggers", &Selectable::animationTriggers)
        .field("spriteState", &Selectable::spriteState)
        .field("targetGraphic", &Selectable::targetGraphic)
        .method("SetInteractable", &Selectable::SetInteractable);
}

// The order of the tests is the priority: a control that stops being interactable while held shows
// Disabled, and a pressed one shows Pressed even though it is also hovered. Focus looks the same
// as hover. Without a UI system an interactable control is Normal.
SelectionState Selectable::state() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    const UiSystem* sys = UiSystem::Find();
    if (sys && sys->IsPressed(*this)) return SelectionState::Pressed;
    if (sys && (sys->IsHovered(*this) || sys->IsFocused(*this))) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyTransition() {
    SelectionState s = state();
    UiGraphic* g = targetGraphic.get();
    if (!g) g = GetComponent<UiGraphic>();
    if (transition == Transition::SpriteSwap)
        if (auto* img = dynamic_cast<Image*>(g)) {
            // The image's own texture is recorded once, before the first swap overwrites it.
            // Recording it on a later pass could capture a pressed or highlighted picture as the
            // normal one.
            if (!normalKept_) normalTexture_ = img->texture, normalKept_ = true;
            const Asset<TextureData>& pick = s == SelectionState::Pressed       ? spriteState.pressedTexture
                                             : s == SelectionState::Highlighted ? spriteState.highlightedTexture
                                             : s == SelectionState::Disabled    ? spriteState.disabledTexture
                                                                                : normalTexture_;
            // An unset picture falls back to the recorded texture rather than the current one, so
            // the previous state's picture does not linger.
            img->texture = pick ? pick : normalTexture_;
        }
    if ((transition == Transition::ColorTint || transition == Transition::SpriteSwap) && g) {
        const Color& c = s == SelectionState::Pressed       ? colors.pressedColor
                         : s == SelectionState::Highlighted ? colors.highlightedColor
                         : s == SelectionState::Disabled    ? colors.disabledColor
                                                            : colors.normalColor;
        float k = colors.colorMultiplier;
        // The multiplier scales alpha as well, and each channel is limited to 0..1: with a
        // multiplier of 2, 0.4 becomes 0.8 and 0.6 becomes 1.
        g->SetTint({Mathf::Clamp01(c.r * k), Mathf::Clamp01(c.g * k), Mathf::Clamp01(c.b * k), Mathf::Clamp01(c.a * k)});
    } else if (g) {
        // Other transitions reset the tint, so a colour left by an earlier ColorTint setting does
        // not stay on the graphic.
        g->SetTint(Color::white());
    }
    // The appliedOnce_ test lets the first pass send its trigger even when the state is Normal,
    // which equals the initial applied_. After that, a held state sends nothing more.
    if (transition == Transition::Animation && (!appliedOnce_ || s != applied_)) {
        const std::string& trigger = s == SelectionState::Pressed       ? animationTriggers.pressedTrigger
                                     : s == SelectionState::Highlighted ? animationTriggers.highlightedTrigger
                                     : s == SelectionState::Disabled    ? animationTriggers.disabledTrigger
                                                                        : animationTriggers.normalTrigger;
        // Recorded even when the trigger is empty and no message is sent.
        lastTrigger_ = trigger;
        if (!trigger.empty()) SendMessage("SetTrigger", Variant(trigger));
    }
    applied_ = s;
    appliedOnce_ = true;
}

void Selectable::OnDisable() {
    UiGraphic* g = targetGraphic.get();
    if (!g) g = GetComponent<UiGraphic>();
    if (g) g->SetTint(Color::white());
    // Makes the next ApplyTransition send its trigger again, even if the state is the same as
    // before the control was disabled.
    appliedOnce_ = false;
}

}  // namespace platform
