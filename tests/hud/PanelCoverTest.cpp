// A panel of the shipped gameplay scene covers what is under it: its window is opaque and drawn
// above every HUD canvas (health, radar, the objective chain's counter and banners), so no text of
// the hunt shows through it, whichever panel a player meets.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "HudFixture.h"
#include "animals/PlayerHealth.h"
#include "platform/assets/TextureData.h"
#include "platform/ui/Text.h"

namespace hudtest {
namespace {

using platform::GameObject;
using platform::KeyCode;
using platform::Rect;
using platform::UiDrawCommand;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class PanelCover : public HudFixture {
protected:
    // Texts drawn over the window of `panel` that are not the panel's own; a see-through window
    // counts everything drawn before it on its rectangle as showing through.
    std::vector<std::string> ShowingThrough(const std::string& panel) {
        std::vector<std::string> through;
        GameObject* window = Ui(panel + "/Window");
        if (!window || !window->activeInHierarchy()) {
            ADD_FAILURE() << panel << " is not on screen";
            return through;
        }
        auto& ui = platform::UiSystem::Get(*engine);
        ui.SetScreenSize({1280, 720});
        ui.BuildFrame();
        const Rect w = window->GetComponent<platform::UiRect>()->screenRect();
        std::set<std::string> own;
        for (auto* t : window->GetComponentsInChildren<platform::Text>()) own.insert(t->text);
        const auto& cmds = ui.drawList().commands();
        auto same = [&](const Rect& r) {
            return std::fabs(r.x - w.x) < 0.5f && std::fabs(r.y - w.y) < 0.5f && std::fabs(r.width - w.width) < 0.5f &&
                   std::fabs(r.height - w.height) < 0.5f;
        };
        auto at = std::find_if(cmds.begin(), cmds.end(),
                               [&](const UiDrawCommand& c) { return c.kind == UiDrawCommand::Kind::Image && same(c.rect); });
        if (at == cmds.end()) {
            ADD_FAILURE() << panel << ": its window is not drawn";
            return through;
        }
        bool opaque = at->color.a >= 1.f;
        if (const auto& tex = at->texture; tex && opaque)
            opaque = tex->Pixel(tex->width / 2, tex->height / 2).a >= 1.f;
        for (auto c = opaque ? at + 1 : cmds.begin(); c != cmds.end(); ++c)
            if (c != at && c->kind == UiDrawCommand::Kind::Text && !c->text.empty() && Overlap(c->rect, w) &&
                !own.count(c->text))
                through.push_back(c->text);
        return through;
    }
    using Texts = std::vector<std::string>;
};

// Level 1 brings the objective chain's own HUD (its counter, banners) above the hunt's.
TEST_F(PanelCover, NoHudTextShowsThroughAPanel) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        Clean();
        ASSERT_TRUE(Open(level, true));
        Step(200);
        EXPECT_EQ(ShowingThrough("ObjectivePanel"), Texts{});
        Tap("ObjectivePanel/Window/OkButton");
        Step(30);
        if (level == 1) {
            // Past the rings and the pick-up: the banner naming the barrel comes up mid-screen.
            auto* chain = game::ObjectiveHandler::instance.get();
            ASSERT_TRUE(chain);
            for (int step = 0; step < 3; ++step) {
                chain->Progressed();
                StepSeconds(0.5);
            }
            ASSERT_TRUE(StepUntil([&] { auto* b = Find("Banner"); return b && b->activeInHierarchy(); }, 5.0));
        }
        PressKey(KeyCode::Escape);
        ASSERT_TRUE(Shown("PausedPanel"));
        EXPECT_EQ(ShowingThrough("PausedPanel"), Texts{});
        PressKey(KeyCode::Escape);
        ASSERT_FALSE(Shown("PausedPanel"));
        GameObject::FindWithTag("Player")->GetComponent<game::PlayerHealth>()->Hurt(1000.f, "lion");
        Step(2);
        ASSERT_TRUE(Shown("FailedPanel"));
        EXPECT_EQ(ShowingThrough("FailedPanel"), Texts{});
    }
    Clean();
    ASSERT_TRUE(Open(0, true));
    TypeAndConfirm();
    KillTarget();
    ASSERT_TRUE(Shown("GoodJobPanel"));
    EXPECT_EQ(ShowingThrough("GoodJobPanel"), Texts{});
    ASSERT_TRUE(StepUntil([&] { return Shown("SuccessPanel"); }, 30.0));
    EXPECT_EQ(ShowingThrough("SuccessPanel"), Texts{});
}

}  // namespace
}  // namespace hudtest
