/*
 * Lays out the canvases, collects their drawing and routes pointer input to the controls. Layout
 * walks the object tree and leaves a list of graphics in drawing order; hit tests read that list
 * backwards, so what is drawn last is hit first. Pointer calls lay out again before they test,
 * then keep a record per pointer id of what was hovered, pressed or dragged, which decides who
 * gets the drag, release and click. The system is made on first use for an engine and lives in
 * that engine's input and render hooks.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRenderPass.h"

namespace platform {
namespace {

// One system per engine. The engine's render hook owns it, so it goes with the engine; the map
// only remembers it weakly (an expired entry means that engine is gone).
std::unordered_map<Engine*, std::weak_ptr<UiSystem>>& Systems() {
    static std::unordered_map<Engine*, std::weak_ptr<UiSystem>> systems;
    return systems;
}

// Stands in when no engine is current, so Get() can still return a reference; no hooks are added
// for it here.
UiSystem& Detached() {
    static UiSystem system(nullptr);
    return system;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that don't meet give zero size, not a negative one: spans 0..10 and 20..30 give
    // x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool Live(const GameObject& go) { return go.activeInHierarchy() && !go.isMarkedForRemoval() && !go.isTemplate(); }

// The nearest enabled selectable at or above `go`; a disabled (non-interactable) one still takes the press.
Selectable* SelectableFor(GameObject* go) {
    // Climbing lets a press on a label inside a button reach the button. A null `go` gives null.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (Selectable* s : t->gameObject()->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

// Finds the nearest object at or above `go` that can take a drag. On one object a drag-taking
// selectable wins over a scroll view, so a slider in a scroll view keeps its drag; one that isn't
// interactable is passed over and the scroll view gets it.
Component* DragTargetFor(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        for (Selectable* s : g->GetComponents<Selectable>())
            if (s->TakesDrag() && s->IsInteractable()) return s;
        for (ScrollRect* s : g->GetComponents<ScrollRect>())
            if (s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

// Looks at ancestors only, not at the object holding `c`. canvases() uses it to leave out nested
// canvases, which Visit reaches through their parents.
bool HasCanvasAbove(const Canvas& c) {
    for (Transform* t = c.transform()->parent(); t; t = t->parent())
        for (Canvas* other : t->gameObject()->GetComponents<Canvas>())
            if (other->isActiveAndEnabled()) return true;
    return false;
}

Canvas* SortsOnItsOwn(GameObject& go) {
    for (Canvas* c : go.GetComponents<Canvas>())
        if (c->isActiveAndEnabled() && c->overrideSorting) return c;
    return nullptr;
}

}  // namespace

UiSystem& UiSystem::Get() {
    Engine* e = Engine::Current();
    return e ? Get(*e) : Detached();
}

UiSystem& UiSystem::Get(Engine& engine) {
    if (UiSystem* s = Find(engine)) return *s;
    auto sys = std::make_shared<UiSystem>(&engine);
    // The map holds only a weak reference; the two hooks below hold the shared ones that keep the
    // system alive after this returns.
    Systems()[&engine] = sys;
    // Input first, so the pointer hook below runs after the frame's input is made.
    InputSystem::Attach(engine);
    engine.hooks.input.push_back([sys] { sys->OnInputHook(); });
    engine.hooks.render.push_back([sys] { sys->OnRenderHook(); });
    UiRenderPass::Install();
    // Install covers render systems made later; one that already exists for the current engine has
    // to be connected here.
    if (&engine == Engine::Current())
        if (RenderSystem* render = RenderSystem::Current()) UiRenderPass::Connect(*sys, *render);
    return *sys;
}

UiSystem* UiSystem::Find() {
    Engine* e = Engine::Current();
    return e ? Find(*e) : &Detached();
}

UiSystem* UiSystem::Find(Engine& engine) {
    auto& map = Systems();
    auto it = map.find(&engine);
    if (it == map.end()) return nullptr;
    if (auto s = it->second.lock()) return s.get();
    // Dropping the expired entry lets a later engine at the same address get a system of its own.
    map.erase(it);
    return nullptr;
}

void UiSystem::AddCanvas(Canvas& c) {
    Ref<Canvas> r(&c);
    if (std::find(canvases_.begin(), canvases_.end(), r) == canvases_.end()) canvases_.push_back(r);
}

void UiSystem::RemoveCanvas(Canvas& c) {
    Ref<Canvas> r(&c);
    // References to canvases that are gone are swept out in the same pass.
    std::erase_if(canvases_, [&](const Ref<Canvas>& x) { return !x || x == r; });
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (const auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && Live(*c->gameObject()) && !HasCanvasAbove(*c))
            out.push_back(c);
    // Back to front; equal sort orders fall back to creation order, so the result doesn't depend
    // on when canvases were registered.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->gameObject()->creationOrder() < b->gameObject()->creationOrder();
    });
    return out;
}

void UiSystem::Layout() { LayoutInto(nullptr, false); }

// Rebuilds nodes_ from scratch. A null `out` lays out without drawing; `frame` also applies the
// selectables' transitions, which the extra layouts made for pointer calls leave alone.
void UiSystem::LayoutInto(UiDrawList* out, bool frame) {
    nodes_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Layer> layers;
    for (Canvas* c : canvases()) {
        // `s` is screen pixels per canvas unit: a 1920x1080 screen at scale 2 gives a 960x540
        // canvas, and the map doubles it back to pixels.
        float s = c->ScaleFor(screen_);
        c->scale_ = s;
        c->size_ = screen_ / s;
        Rect root{0.f, 0.f, c->size_.x, c->size_.y};
        UiTransform2D m = UiTransform2D::Scale(s);
        if (UiRect* r = c->GetComponent<UiRect>()) r->SetLayout(root, m);
        layers.push_back({c, root, m, std::nullopt});
    }
    // Each layer into its own list (visiting may find more), then all of them by sort order, so
    // the hit test's order is the drawing order.
    struct Drawn {
        const Canvas* canvas;
        std::vector<Node> nodes;
        UiDrawList list;
    };
    std::vector<Drawn> drawn;
    for (size_t i = 0; i < layers.size(); ++i) {
        // A copy, and a loop by index, because Visit may append to `layers` and move its storage.
        const Layer layer = layers[i];
        Drawn d{layer.canvas, {}, {}};
        // This list is separate from the parent canvas's, so the clip inherited from masks above
        // has to be pushed again.
        if (out && layer.clip) d.list.PushClip(*layer.clip);
        Visit(*layer.canvas->gameObject(), layer.rect, layer.toScreen, layer.clip, out ? &d.list : nullptr, frame,
              layers);
        if (out && layer.clip) d.list.PopClip();
        // Visit fills nodes_; each layer takes its share away so the nodes can be sorted together
        // with the drawing. The clear leaves the moved-from vector in a known state.
        d.nodes = std::move(nodes_);
        nodes_.clear();
        drawn.push_back(std::move(d));
    }
    // A nested canvas with sort order -1 is found after its root with order 0, but sorts ahead of
    // it, so it draws behind and is hit after it.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        return a.canvas->gameObject()->creationOrder() < b.canvas->gameObject()->creationOrder();
    });
    for (Drawn& d : drawn) {
        nodes_.insert(nodes_.end(), d.nodes.begin(), d.nodes.end());
        if (out) out->Append(d.list);
    }
}

// Goes depth first: an object's own graphics come before its children, which therefore draw on top
// and are hit first. `rect` is in canvas units, `m` maps it to the screen, and `clip` is in screen
// pixels.
void UiSystem::Visit(GameObject& go, const Rect& rect, const UiTransform2D& m, std::optional<Rect> clip,
                     UiDrawList* out, bool frame, std::vector<Layer>& layers) {
    for (Selectable* s : go.GetComponents<Selectable>()) {
        if (!s->isActiveAndEnabled()) continue;
        // Must run before the child loop, since it moves the fill and handle by their anchors and
        // Place reads those below.
        if (auto* slider = dynamic_cast<Slider*>(s)) slider->UpdateVisuals();
        if (frame) s->ApplyTransition();
    }
    for (const UiGraphic* g : go.GetComponents<UiGraphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        // Keeps the clip from above: an object's own mask limits its children, not its own
        // graphics.
        nodes_.push_back({&go, g, rect, m, clip});
        if (out) g->Draw(*out, rect, m);
    }
    bool masks = false;
    for (const RectMask* k : go.GetComponents<RectMask>()) masks = masks || k->isActiveAndEnabled();
    for (const ScrollRect* k : go.GetComponents<ScrollRect>()) masks = masks || k->isActiveAndEnabled();
    std::optional<Rect> childClip = clip;
    if (masks) {
        // The clip is axis-aligned, so a turned mask clips to its screen bounds. Nodes below keep
        // the overlap with the outer clip, so a child scrolled out of view can't be hit.
        Rect bounds = ScreenBounds(rect, m);
        childClip = clip ? Intersect(*clip, bounds) : bounds;
        if (out) out->PushClip(bounds);
    }
    for (Transform* child : go.transform()->children()) {
        GameObject& cg = *child->gameObject();
        if (!Live(cg)) continue;
        UiRect* cr = cg.GetComponent<UiRect>();
        // A child without a UiRect passes its parent's rectangle and map straight on to its own
        // children.
        if (!cr) {
            // A canvas that sorts on its own is queued as a layer, not visited here, and takes the
            // current clip with it.
            if (Canvas* own = SortsOnItsOwn(cg)) layers.push_back({own, rect, m, childClip});
            else Visit(cg, rect, m, childClip, out, frame, layers);
            continue;
        }
        Rect r = cr->Place(rect);
        UiTransform2D cm = m;
        // The turn is applied before `m`, about the pivot in canvas units: x 10, width 40 and
        // pivot 0.5 turn about x 30. The rectangle itself stays unturned, and children inherit the
        // turn through the map.
        if (cr->rotation != 0.f)
            cm = m * UiTransform2D::RotateAbout({r.x + cr->pivot.x * r.width, r.y + cr->pivot.y * r.height},
                                                cr->rotation);
        cr->SetLayout(r, cm);
        if (Canvas* own = SortsOnItsOwn(cg)) layers.push_back({own, r, cm, childClip});
        else Visit(cg, r, cm, childClip, out, frame, layers);
    }
    if (masks && out) out->PopClip();
}

void UiSystem::BuildFrame() {
    builtFrame_ = Time::frameCount;
    drawList_.Clear();
    // Nothing draws (the headless program): the rectangles still follow the screen, as pointers
    // and the bot read them, but no draw commands are made.
    const bool draws = !RenderSystem::nothingDraws();
    LayoutInto(draws ? &drawList_ : nullptr, true);
    if (Selectable* f = focused(); draws && f && f->IsInteractable())
        if (auto* r = f->GetComponent<UiRect>()) {
            // Four bars just outside the control. For bounds at (100, 50) sized 80x20 and width 2,
            // the bottom bar is at (98, 48) sized 84x2 and the right one at (180, 50) sized 2x20,
            // so corners aren't covered twice.
            const Rect b = r->screenRect();
            const float w = focusFrameWidth;
            drawList_.AddRect({b.x - w, b.y - w, b.width + 2 * w, w}, focusFrameColor);
            drawList_.AddRect({b.x - w, b.y + b.height, b.width + 2 * w, w}, focusFrameColor);
            drawList_.AddRect({b.x - w, b.y, w, b.height}, focusFrameColor);
            drawList_.AddRect({b.x + b.width, b.y, w, b.height}, focusFrameColor);
        }
    if (engine_) {
        // By index: OnGUI may add components, which grows the engine's list.
        const auto& list = engine_->onGuiComponents();
        for (size_t i = 0; i < list.size(); ++i)
            if (Component* c = list[i]; c && Engine::Runs(c)) c->OnGUI();
    }
    // Runs last, so the callbacks get the list after the canvases, focus frame and OnGUI.
    for (auto& fn : frameReady) fn(drawList_);
}

void UiSystem::OnRenderHook() {
    // Idle when the render pass builds the frame, and skipped if BuildFrame has already run this
    // frame.
    if (!drivenByRenderer_ && builtFrame_ != Time::frameCount) BuildFrame();
}

void UiSystem::OnInputHook() {
    // Set before the feed runs, so pointers are tested against a layout for the current screen
    // size.
    if (drivenByRenderer_) SetScreenSize({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
    feed_.Frame(*this);
}

// Tests the nodes of the last layout from the top down, so callers lay out first. Graphics that
// aren't raycast targets let the pointer through. The point is mapped back into canvas units,
// which makes turned rectangles test correctly.
GameObject* UiSystem::HitTest(Vector2 p) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        if (it->clip && !it->clip->Contains(p)) continue;
        if (it->rect.Contains(it->toScreen.Inverse().Apply(p))) return it->object;
    }
    return nullptr;
}

GameObject* UiSystem::Raycast(Vector2 screen) {
    Layout();
    return HitTest(screen);
}

std::vector<GameObject*> UiSystem::RaycastAll(Vector2 p) {
    Layout();
    std::vector<GameObject*> out;
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->graphic->raycastTarget || (it->clip && !it->clip->Contains(p))) continue;
        // An object with several graphics under the point is listed once, at its top-most one.
        if (it->rect.Contains(it->toScreen.Inverse().Apply(p)) &&
            std::find(out.begin(), out.end(), it->object) == out.end())
            out.push_back(it->object);
    }
    return out;
}

void UiSystem::SetFocus(Selectable* s) { focus_ = Ref<Selectable>(s); }

Selectable* UiSystem::focused() const { return focus_.get(); }

void UiSystem::PointerDown(int id, Vector2 p) {
    focus_ = {};
    Layout();
    GameObject* hit = HitTest(p);
    Pointer& ptr = pointers_[id];
    // Starts from a blank record, so nothing of an earlier press with this id remains.
    ptr = Pointer{};
    ptr.hover = Ref<Selectable>(SelectableFor(hit));
    ptr.press = ptr.hover;
    ptr.drag = Ref<Component>(DragTargetFor(hit));
    ptr.down = ptr.last = p;
    ptr.isDown = true;
    // Called once the record is complete, so IsPressed is already true inside the handler.
    if (Selectable* s = ptr.press.get(); s && s->IsInteractable()) s->OnPointerDown(id, p);
}

void UiSystem::PointerMove(int id, Vector2 p) {
    Layout();
    // Makes a record if there is none, which is how a mouse that hasn't pressed yet gets its
    // hover.
    Pointer& ptr = pointers_[id];
    ptr.hover = Ref<Selectable>(SelectableFor(HitTest(p)));
    if (ptr.isDown) {
        Component* d = ptr.drag.get();
        if (auto* s = dynamic_cast<Selectable*>(d)) {
            if (s->IsInteractable()) s->OnDrag(id, p);
        } else if (auto* scroll = dynamic_cast<ScrollRect*>(d)) {
            // The first drag covers the whole way from the press: from (100, 100) to (106, 108) is
            // 10 pixels, so the view moves by (6, 8) at once. Later moves add only the step since
            // `last`.
            if (!ptr.dragging && glm::distance(p, ptr.down) >= UiEventSystem::kDragThreshold) {
                // The scroll view takes the pointer: the button it was pressed on will not click.
                ptr.dragging = true;
                // With no press left, PointerUp returns before the click and IsPressed turns
                // false.
                ptr.press.reset();
                scroll->DragBy(p - ptr.down);
            } else if (ptr.dragging) {
                scroll->DragBy(p - ptr.last);
            }
        }
    }
    ptr.last = p;
}

void UiSystem::PointerUp(int id, Vector2 p) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.isDown) return;
    Layout();
    Selectable* under = SelectableFor(HitTest(p));
    // Copied out because the record is reset or erased before the handlers run.
    Ref<Selectable> press = it->second.press;
    if (id == UiEventSystem::kMouse) {
        it->second = Pointer{};
        it->second.hover = Ref<Selectable>(under);
        it->second.last = p;
    } else {
        pointers_.erase(it);  // a lifted finger hovers nothing
    }
    Selectable* s = press.get();
    if (!s) return;
    s->OnPointerUp(id, p);
    // Clicks only when the release is over the selectable that got the press; sliding off first
    // gives just the pointer-up.
    if (s == under && s->IsInteractable()) s->OnPointerClick(id, p);
}

void UiSystem::PointerCancel(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Ref<Selectable> press = it->second.press;
    const Vector2 last = it->second.last;
    const bool wasDown = it->second.isDown;
    pointers_.erase(it);
    // The control still gets its pointer-up, at the last known position, so it isn't left pressed;
    // no click follows.
    if (Selectable* s = press.get(); s && wasDown) s->OnPointerUp(id, last);
}

void UiSystem::Scroll(Vector2 p, Vector2 steps) {
    Layout();
    // The nearest enabled scroll view at or above the hit takes the wheel, and any outer one stays
    // still.
    for (Transform* t = HitTest(p) ? HitTest(p)->transform() : nullptr; t; t = t->parent())
        for (ScrollRect* s : t->gameObject()->GetComponents<ScrollRect>())
            if (s->isActiveAndEnabled()) {
                s->Scroll(steps);
                return;
            }
}

bool UiSystem::IsPressed(const Selectable& s) const {
    for (const auto& [id, ptr] : pointers_)
        if (ptr.isDown && ptr.press.get() == &s) return true;
    return false;
}

// Any pointer counts. A finger's record goes when it lifts, so its hover ends there, while the
// mouse keeps one between clicks.
bool UiSystem::IsHovered(const Selectable& s) const {
    for (const auto& [id, ptr] : pointers_)
        if (ptr.hover.get() == &s) return true;
    return false;
}

size_t UiSystem::pointersDown() const {
    size_t n = 0;
    // A hovering mouse has a record too, so the map's size won't do: one such mouse and two
    // fingers make three records but two pointers down.
    for (const auto& [id, ptr] : pointers_) n += ptr.isDown ? 1 : 0;
    return n;
}

}  // namespace platform
