/*
 * Moves UI focus with keys, pad buttons or stick, and presses the focused control. Update turns
 * input into Move, Submit and Cancel, and all three act only on controls that a ray at their
 * centre really reaches, so anything covered is left out. Layout has to run before those tests,
 * since they read screen rectangles. The focus itself is kept by UiSystem; this component
 * remembers only whether the stick is still pushed.
 */
#include "platform/ui/FocusNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

Vector2 Centre(const Selectable& s) {
    auto* r = s.GetComponent<UiRect>();
    if (!r) return {0.f, 0.f};
    const Rect b = r->screenRect();
    return {b.x + b.width * 0.5f, b.y + b.height * 0.5f};
}

// Only the centre is tested, so a control covered there counts as unreachable even if its edges
// show.
bool IsReachable(Selectable& s, UiSystem& ui) {
    if (!s.IsInteractable() || !s.GetComponent<UiRect>()) return false;
    GameObject* hit = ui.Raycast(Centre(s));
    // Climbs from the object hit, so a hit on a button's label still finds the button. With an
    // advert open, the ray meets its backdrop and the climb ends without a match.
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == s.gameObject()) return true;
        for (Selectable* other : t->gameObject()->GetComponents<Selectable>())
            if (other->isActiveAndEnabled()) return false;  // another control is on top
    }
    return false;
}

// The scroll view that holds `s`, if any.
ScrollRect* ScrollOf(const Selectable& s) {
    // Starts at the parent, so a scroll view does not hold itself; with nested views the innermost
    // enabled one wins.
    for (Transform* t = s.transform()->parent(); t; t = t->parent())
        for (ScrollRect* k : t->gameObject()->GetComponents<ScrollRect>())
            if (k->isActiveAndEnabled()) return k;
    return nullptr;
}

Vector2 Direction(FocusMove m) {
    switch (m) {
        case FocusMove::Up: return {0.f, 1.f};
        case FocusMove::Down: return {0.f, -1.f};
        case FocusMove::Left: return {-1.f, 0.f};
        case FocusMove::Right: return {1.f, 0.f};
    }
    return {0.f, 0.f};
}

}  // namespace

void FocusNavigation::Reflect(TypeBuilder<FocusNavigation>& t) {
    t.field("firstSelected", &FocusNavigation::firstSelected)
        .field("cancelButtons", &FocusNavigation::cancelButtons)
        .field("stickThreshold", &FocusNavigation::stickThreshold);
}

std::vector<Selectable*> FocusNavigation::Reachable() {
    std::vector<Selectable*> out;
    UiSystem& ui = UiSystem::Get();
    ui.Layout();
    for (Selectable* s : FindObjectsOfType<Selectable>())
        if (IsReachable(*s, ui)) out.push_back(s);
    return out;
}

// A focused control that has become covered or disabled gives null, though UiSystem still holds it
// as focused. Move and Submit then behave as if nothing were focused.
Selectable* FocusNavigation::Current() {
    UiSystem& ui = UiSystem::Get();
    Selectable* f = ui.focused();
    if (f) {
        ui.Layout();
        if (IsReachable(*f, ui)) return f;
    }
    return nullptr;
}

void FocusNavigation::Move(FocusMove move) {
    Selectable* from = Current();
    if (!from) {
        // Nothing focused yet: the first key only shows where the focus is.
        std::vector<Selectable*> all = Reachable();
        Selectable* pick = nullptr;
        for (Selectable* s : all)
            if (s == firstSelected.get()) pick = s;
        const float top = UiSystem::Get().screenSize().y;
        float best = std::numeric_limits<float>::max();
        for (Selectable* s : all) {
            // Scoring is skipped when firstSelected was found among the reachable controls; if it
            // is unset or unreachable, the best score decides.
            if (firstSelected.get() && pick == firstSelected.get()) break;
            const Vector2 c = Centre(*s);
            // The lowest score wins, and a pixel of height counts as four of width. On a screen
            // 720 high, a control at (300, 700) scores 380 and beats one at (100, 600) with 580.
            const float score = c.x + (top - c.y) * 4.f;  // rows first, top to bottom
            if (score < best) best = score, pick = s;
        }
        // With nothing reachable, pick is still null here and the focus is set to null.
        UiSystem::Get().SetFocus(pick);
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(from); slider && (move == FocusMove::Left || move == FocusMove::Right)) {
        // Left and right change a focused slider instead of leaving it; up and down still move
        // away. A range of 0 to 5 gives steps of 0.5.
        const float step = slider->wholeNumbers ? 1.f : (slider->maxValue - slider->minValue) * 0.1f;
        slider->SetValue(slider->Value() + (move == FocusMove::Right ? step : -step));
        return;
    }
    const Vector2 dir = Direction(move);
    const Vector2 c = Centre(*from);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    // Controls scrolled out of the focused control's own view count too: moving to one scrolls it in.
    ScrollRect* view = ScrollOf(*from);
    std::vector<Selectable*> candidates = Reachable();
    // Controls scrolled out of sight fail the ray test, so they are added without it, skipping
    // those already listed.
    if (view)
        for (Selectable* s : FindObjectsOfType<Selectable>())
            if (s->IsInteractable() && ScrollOf(*s) == view &&
                std::find(candidates.begin(), candidates.end(), s) == candidates.end())
                candidates.push_back(s);
    for (Selectable* s : candidates) {
        if (s == from) continue;
        const Vector2 d = Centre(*s) - c;
        const float along = d.x * dir.x + d.y * dir.y;
        // The distance ahead in the chosen direction. Controls behind, or level to within a pixel,
        // are dropped.
        if (along <= 1.f) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        if (across > along * 2.f) continue;  // more than about 63 degrees off the direction
        // Sideways distance costs double, which favours the straight line: 100 ahead and 0 aside
        // scores 100, while 60 ahead and 30 aside scores 120 and loses.
        const float score = along + across * 2.f;
        if (score < bestScore) bestScore = score, best = s;
    }
    if (!best) return;
    if (ScrollRect* k = ScrollOf(*best))
        if (auto* r = best->GetComponent<UiRect>()) k->Reveal(*r);
    UiSystem::Get().SetFocus(best);
}

void FocusNavigation::Submit() {
    Selectable* f = Current();
    if (!f) {
        // With no focus this only picks a starting control; the press is not passed on to it.
        Move(FocusMove::Down);
        return;
    }
    // Of the focusable controls only buttons react to a submit.
    if (auto* b = dynamic_cast<Button*>(f)) b->Press();
}

void FocusNavigation::Cancel() {
    UiSystem& ui = UiSystem::Get();
    ui.Layout();
    // The list order is the priority. Stopping after the first reachable button lets one cancel
    // close one thing, even if its press uncovers another.
    for (const auto& ref : cancelButtons)
        if (Button* b = ref.get(); b && IsReachable(*b, ui)) {
            b->Press();
            return;
        }
}

std::optional<FocusMove> FocusNavigation::ReadMove() {
    if (Input::GetKeyDown(KeyCode::JoystickButton11)) return FocusMove::Up;
    if (Input::GetKeyDown(KeyCode::JoystickButton12)) return FocusMove::Down;
    if (Input::GetKeyDown(KeyCode::JoystickButton13)) return FocusMove::Left;
    if (Input::GetKeyDown(KeyCode::JoystickButton14)) return FocusMove::Right;
    // Keys and the stick both feed the raw axes; one move per push past the threshold.
    const float h = Input::GetAxisRaw("Horizontal");
    const float v = Input::GetAxisRaw("Vertical");
    const bool held = std::fabs(h) >= stickThreshold || std::fabs(v) >= stickThreshold;
    if (!held) {
        // Re-armed only when both axes are under the threshold, so rolling the stick from right to
        // up without releasing it gives no second move.
        stickHeld_ = false;
        return std::nullopt;
    }
    if (stickHeld_) return std::nullopt;
    stickHeld_ = true;
    // The stronger axis wins and a tie goes to the horizontal: 0.7 on both gives Right.
    if (std::fabs(h) >= std::fabs(v)) return h > 0.f ? FocusMove::Right : FocusMove::Left;
    return v > 0.f ? FocusMove::Up : FocusMove::Down;
}

void FocusNavigation::Update() {
    // Runs before the submit, so when both arrive in one frame the press goes to the newly focused
    // control.
    if (auto m = ReadMove()) Move(*m);
    if (Input::GetButtonDown("Submit")) Submit();
    if (Input::GetButtonDown("Cancel")) Cancel();
}

}  // namespace platform
