/*
 * Connects the UI to the render step and turns a built draw list into renderer calls. Connect
 * gives a render system a pass that sets the screen size, builds the UI frame and, when there is a
 * GPU, hands the list to Submit.
 */
#include "platform/ui/UiRenderPass.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

PixelRect ToPixels(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
glm::vec4 ToVec(Color c) { return {c.r, c.g, c.b, c.a}; }

// The fill method counts only when `filled` is set; the last return covers a value outside the
// enum.
FillMode ToFillMode(const UiDrawCommand& c) {
    if (!c.filled) return FillMode::None;
    switch (c.fillMethod) {
    case FillMethod::Horizontal: return FillMode::Horizontal;
    case FillMethod::Vertical: return FillMode::Vertical;
    case FillMethod::Radial360: return FillMode::Radial360;
    }
    return FillMode::None;
}

}  // namespace

void UiRenderPass::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Get makes the engine's UI system if it has none yet, so a new render system is connected at
    // once.
    RenderSystem::AddCreationListener([](RenderSystem& render) { Connect(UiSystem::Get(render.engine()), render); });
}

void UiRenderPass::Connect(UiSystem& ui, RenderSystem& render) {
    ui.SetDrivenByRenderer(true);
    Engine* engine = &render.engine();
    RenderSystem* rs = &render;  // the pass lives inside it
    render.uiPass = [engine, rs](Renderer* gpu) {
        // Looked up on each run because the engine's hooks own the system; the pass then does
        // nothing if it is gone.
        UiSystem* sys = UiSystem::Find(*engine);
        if (!sys) return;
        // Must come before BuildFrame, which scales the canvases from this size.
        sys->SetScreenSize({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
        sys->BuildFrame();
        // Without a GPU the frame is still built, so layout and OnGUI run.
        if (gpu) Submit(sys->drawList(), *gpu, *rs);
    };
}

void UiRenderPass::Submit(const UiDrawList& list, Renderer& r, RenderSystem& textures) {
    if (list.empty()) return;
    r.beginUi(RenderTarget::screen());
    for (const UiDrawCommand& c : list.commands()) {
        // Set for every command, so one command's turn can't carry over to the next. The centre of
        // a rectangle at x 10 with width 40 is x 30.
        r.setUiRotation(c.rotation, {c.rect.x + c.rect.width * 0.5f, c.rect.y + c.rect.height * 0.5f});
        switch (c.kind) {
        case UiDrawCommand::Kind::Rect: r.drawUiRect(ToPixels(c.rect), ToVec(c.color)); break;
        case UiDrawCommand::Kind::Image:
            r.setUiShine(c.shine.x, c.shine.y);
            r.drawUiImage(ToPixels(c.rect), textures.TextureFor(c.texture), ToVec(c.color), ToFillMode(c), c.fillAmount,
                          glm::vec4(c.uv.x, c.uv.y, c.uv.z, c.uv.w));
            r.setUiShine(0.f, 0.f);
            break;
        case UiDrawCommand::Kind::Text:
            if (Font* font = UiFont::Shared()) {
                // Same order by design (see TextAnchor).
                r.drawUiText(*font, c.text, ToPixels(c.rect), c.fontSize, ToVec(c.color),
                             static_cast<TextAlign>(c.alignment), c.wrap);
            }
            break;
        case UiDrawCommand::Kind::PushClip: r.pushUiClip(ToPixels(c.rect)); break;
        case UiDrawCommand::Kind::PopClip: r.popUiClip(); break;
        }
    }
    r.setUiRotation(0.f, {0.f, 0.f});
    r.endUi();
}

}  // namespace platform
