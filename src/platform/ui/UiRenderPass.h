#pragma once
// The UI in the render step: every world's render system runs the UI pass after its cameras and
// overlays (layout, canvases, OnGUI, then drawing when there is a GPU).
namespace platform {

class RenderSystem;
class Renderer;
class UiDrawList;
class UiSystem;

class UiRenderPass {
public:
    // Plugs the UI into every render system made from now on (idempotent). RegisterUiTypes calls it.
    static void Install();
    // Makes `render` build and draw `ui`'s frame; `ui` then leaves its own render hook idle.
    static void Connect(UiSystem& ui, RenderSystem& render);
    // Draws a built list into the screen with the renderer's UI calls: textures through the render
    // system's GPU copies, text in the UI font (skipped, with one warning, when none is installed).
    static void Submit(const UiDrawList& list, Renderer& renderer, RenderSystem& textures);
};

}  // namespace platform
