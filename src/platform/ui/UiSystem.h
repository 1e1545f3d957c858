#pragma once
// The UI of one running world: lays out its canvases for the screen size, builds the frame's draw
// list (canvases by sort order, then what OnGUI drew), hit-tests graphics and keeps pointer state.
// Made on first use per Engine. Its input hook (after the input system's) feeds it the mouse and
// touches; the world's render system builds and draws its frame (UiRenderPass), and without one
// its own render hook builds the frame; headless runs too.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiPointerFeed.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Canvas;
class Selectable;
class UiGraphic;

class UiSystem {
public:
    // The current engine's UI, made (and plugged into its render hook) on first use. Making it
    // adds a render hook, so do not make it first from inside a render hook (the render
    // integration calls Get(engine) when it starts, outside the frame).
    static UiSystem& Get();
    static UiSystem& Get(Engine& engine);
    // The same without making one.
    static UiSystem* Find();
    static UiSystem* Find(Engine& engine);

    explicit UiSystem(Engine* engine) : engine_(engine) {}
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Size of the screen (or window) in pixels; 1280x720 until set.
    void SetScreenSize(Vector2 pixels) { screen_ = pixels; }
    Vector2 screenSize() const { return screen_; }

    // Places every canvas and UI rectangle for the current screen size.
    void Layout();
    // Layout, the canvases' draw commands, then OnGUI of every running component; then the
    // frameReady listeners. The render hook does this once per frame unless it was done already.
    void BuildFrame();
    const UiDrawList& drawList() const { return drawList_; }
    UiDrawList& drawList() { return drawList_; }
    std::vector<std::function<void(const UiDrawList&)>> frameReady;
    // Set once a render system builds the frames (UiRenderPass::Connect): the UI's own render hook
    // then does nothing, and the screen size follows Screen.
    void SetDrivenByRenderer(bool on) { drivenByRenderer_ = on; }
    bool drivenByRenderer() const { return drivenByRenderer_; }

    // The top-most raycast target under a screen point (pixels, origin bottom-left), after a fresh
    // layout; and every one, top-most first.
    GameObject* Raycast(Vector2 screen);
    std::vector<GameObject*> RaycastAll(Vector2 screen);

    // Pointer events (see UiEventSystem).
    void PointerDown(int pointerId, Vector2 screen);
    void PointerMove(int pointerId, Vector2 screen);
    void PointerUp(int pointerId, Vector2 screen);
    // A pointer that went away without a release (a canceled touch): the press ends, nothing clicks.
    void PointerCancel(int pointerId);
    void Scroll(Vector2 screen, Vector2 steps);
    bool IsPressed(const Selectable& s) const;
    bool IsHovered(const Selectable& s) const;
    size_t pointersDown() const;

    // Keyboard and controller focus (see FocusNavigation): the focused control draws as
    // highlighted, with a frame around it. A pointer press clears it.
    void SetFocus(Selectable* s);
    Selectable* focused() const;
    bool IsFocused(const Selectable& s) const { return focused() == &s; }
    Color focusFrameColor{1.f, 0.86f, 0.35f, 1.f};
    float focusFrameWidth = 4.f;  // pixels

    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    // Root canvases that are drawn, in drawing order (last on top).
    std::vector<Canvas*> canvases() const;

private:
    struct Node {
        GameObject* object;
        const UiGraphic* graphic;
        Rect rect;
        UiTransform2D toScreen;
        std::optional<Rect> clip;
    };
    struct Pointer {
        Ref<Selectable> press;
        Ref<Selectable> hover;
        Ref<Component> drag;  // a dragging selectable or a scroll rect
        Vector2 down{0.f}, last{0.f};
        bool isDown = false;
        bool dragging = false;
    };

    // A canvas drawn in its own place of the sort order: a root one, or a nested one that
    // overrides the sorting, with the rectangle its parent gave it.
    struct Layer {
        Canvas* canvas;
        Rect rect;
        UiTransform2D toScreen;
        std::optional<Rect> clip;
    };

    // `frame`: the frame's own pass, which also moves selectables to their state's look.
    void LayoutInto(UiDrawList* out, bool frame);
    // Lays out and draws `go` and what it holds; nested canvases that sort on their own are
    // added to `layers` instead.
    void Visit(GameObject& go, const Rect& rect, const UiTransform2D& toScreen, std::optional<Rect> clip,
               UiDrawList* out, bool frame, std::vector<Layer>& layers);
    GameObject* HitTest(Vector2 screen) const;
    void OnRenderHook();
    void OnInputHook();

    Engine* engine_;
    Vector2 screen_{1280.f, 720.f};
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Node> nodes_;
    UiDrawList drawList_;
    std::map<int, Pointer> pointers_;
    Ref<Selectable> focus_;
    int64_t builtFrame_ = -1;
    bool drivenByRenderer_ = false;
    UiPointerFeed feed_;
};

}  // namespace platform
