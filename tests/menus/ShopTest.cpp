// The gun shop on its shipped scene: browsing, buying, choosing, the turntable and the close-ups.
#include "MenuFixture.h"
#include "menus/CameraLookSc.h"
#include "platform/input/AxisBinding.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <vector>

namespace menutest {
namespace {

using game::Guns_Selection;
using game::PrefKeys;

// Root object of the shop's screen; the UI paths in these tests hang from it, while the rifles and
// the camera are looked up outside it.
const std::string SC = "ShopCanvas";

// Works the shop through clicks and reads back what the scene shows. Ownership lives in saved keys
// such as Gun2, so tests that need an owned rifle write its key before Enter opens the scene.
class Shop : public MenuFixture {
protected:
    void Enter(int coins) {
        // Written before the scene opens, because the header has to show this amount without any
        // further action.
        keys().SetInt(PrefKeys::Coins, coins);
        platform::Time::timeScale = 0.0001f;  // as a failed level leaves the world
        Open("brenk_GunShop");
    }
    std::string Price() const { return TextOf(SC + "/Bottom/Price"); }
    bool ModelShown(int i) const { return Shown("Gun/Dummy" + std::to_string(i)); }
    void Next() {
        // Click and step belong together: the selected index and the price are checked right after
        // this returns, and the change is not made within the click itself.
        Click(SC + "/Bottom/Next");
        Step(1);  // the change waits a moment of game time
    }
    void Previous() {
        Click(SC + "/Bottom/Previous");
        Step(1);
    }
};

TEST_F(Shop, BuyingARifleTakesItsPriceOnlyWhenTheCoinsSuffice) {
    // One coin short of the 15,000 that rifle 1 costs, so a refusal here pins the lower side of
    // the price check.
    Enter(14999);
    EXPECT_EQ(logs.ErrorCount(), 0u);
    EXPECT_EQ(TextOf(SC + "/Header/Coins/Amount"), "$ 14999");
    Next();
    ASSERT_EQ(Guns_Selection::g_no, 1);
    EXPECT_EQ(Price(), "$15,000");
    EXPECT_TRUE(Shown(SC + "/Lock"));
    EXPECT_FALSE(Shown(SC + "/Bottom/Choose"));
    Click(SC + "/Bottom/Buy");
    EXPECT_TRUE(Shown(SC + "/LowCash"));
    EXPECT_EQ(keys().GetInt(PrefKeys::Coins), 14999);
    EXPECT_EQ(keys().GetInt("Gun1"), 0);
    // The notice clears itself without a click; 3.1 seconds is the time it gets to do so.
    StepSeconds(3.1);
    EXPECT_FALSE(Shown(SC + "/LowCash"));

    // The balance changes while the shop is open, so the purchase has to read the stored coins
    // rather than an amount remembered from opening. It equals the price exactly: 15000 - 15000
    // leaves 0, and equality must be enough to buy.
    keys().SetInt(PrefKeys::Coins, 15000);
    Click(SC + "/Bottom/Buy");
    EXPECT_EQ(keys().GetInt(PrefKeys::Coins), 0);
    EXPECT_EQ(keys().GetInt("Gun1"), 1);
    EXPECT_EQ(TextOf(SC + "/Header/Coins/Amount"), "$ 0");
    EXPECT_TRUE(Shown(SC + "/Purchased"));
    EXPECT_TRUE(Shown(SC + "/Bottom/Choose"));
    EXPECT_FALSE(Shown(SC + "/Bottom/Buy"));
    EXPECT_FALSE(Shown(SC + "/Lock"));
    EXPECT_EQ(Price(), "");
}

TEST_F(Shop, TheDearestRifleNeedsFiftyThousand) {
    Enter(49999);
    // The purchase acts on this shared static index, so setting it reaches the last rifle without
    // browsing there.
    Guns_Selection::g_no = 5;
    auto* shop = Find("GunShop")->GetComponent<Guns_Selection>();
    shop->buy_Guns();
    EXPECT_EQ(keys().GetInt("Gun5"), 0);
    keys().SetInt(PrefKeys::Coins, 50000);
    shop->buy_Guns();
    EXPECT_EQ(keys().GetInt("Gun5"), 1);
    EXPECT_EQ(keys().GetInt(PrefKeys::Coins), 0);
    // Rifles that are not on offer cannot be bought at any price.
    keys().SetInt(PrefKeys::Coins, 1000000);
    // Browsing stops at index 5, so 7 lies past the rifles on offer. The million coins rule out
    // lack of money as the reason for refusal, and the balance must stay untouched.
    Guns_Selection::g_no = 7;
    shop->buy_Guns();
    EXPECT_EQ(keys().GetInt("Gun7"), 0);
    EXPECT_EQ(keys().GetInt(PrefKeys::Coins), 1000000);
    EXPECT_TRUE(Shown(SC + "/LowCash"));
}

TEST_F(Shop, BrowsingWrapsBothWaysAndShowsPricesOnlyForLockedRifles) {
    // With key 2 set, browsing passes a locked rifle, then an owned one, then the locked one
    // again, so the price has to be both cleared and filled in again.
    keys().SetInt("Gun2", 1);
    Enter(0);
    EXPECT_TRUE(ModelShown(0));
    Previous();  // from the first rifle to the last on offer
    EXPECT_EQ(Guns_Selection::g_no, 5);
    EXPECT_TRUE(ModelShown(5));
    EXPECT_FALSE(ModelShown(0));
    EXPECT_EQ(Price(), "$50,000");
    Next();  // from the last back to the first
    EXPECT_EQ(Guns_Selection::g_no, 0);
    // Rifle 0 shows no price although no key was set for it: it counts as owned from the start.
    EXPECT_EQ(Price(), "");
    EXPECT_TRUE(Shown(SC + "/Bottom/Choose"));
    Next();
    EXPECT_EQ(Price(), "$15,000");
    Next();  // an owned rifle empties the price
    EXPECT_EQ(Guns_Selection::g_no, 2);
    EXPECT_EQ(Price(), "");
    EXPECT_TRUE(Shown(SC + "/Spec2"));
    EXPECT_FALSE(Shown(SC + "/Spec1"));
    Previous();
    EXPECT_EQ(Guns_Selection::g_no, 1);
    EXPECT_EQ(Price(), "$15,000");
}

TEST_F(Shop, SelectGunShowsThePanelAndTheChoiceOfAnOwnedRifle) {
    keys().SetInt("Gun5", 1);
    Enter(0);
    auto* shop = Find("GunShop")->GetComponent<Guns_Selection>();
    // Jumps from 0 straight to 5. No step follows, so panel, button and price must be up to date
    // when the call returns.
    shop->Select_Gun(5);
    EXPECT_EQ(Guns_Selection::g_no, 5);
    EXPECT_TRUE(Shown(SC + "/Spec5"));
    EXPECT_FALSE(Shown(SC + "/Spec0"));
    EXPECT_TRUE(Shown(SC + "/Bottom/Choose"));
    EXPECT_EQ(Price(), "");
}

TEST_F(Shop, LeavingOnALockedRifleKeepsTheLastOwnedChoice) {
    keys().SetInt("Gun2", 1);
    // The index is static and outlives a scene change, so it can be set before opening; the shop
    // must start from it, as the following Next lands on 3.
    Guns_Selection::g_no = 2;
    Enter(0);
    Next();
    ASSERT_EQ(Guns_Selection::g_no, 3);
    // Leaving while locked rifle 3 is on display must put the index back to 2, so that a locked
    // rifle never leaves the shop as the choice.
    Click(SC + "/Header/Back");
    EXPECT_EQ(SceneName(), "brenk_Main_menu");
    EXPECT_EQ(Guns_Selection::g_no, 2);
}

TEST_F(Shop, TheRifleTurnsOnItsOwnAndADragSetsTheDirection) {
    Enter(0);
    auto* gun = Find("Gun")->transform();
    auto* cam = Find("ShopCamera")->GetComponent<game::CameraLookSc>();
    const float yaw0 = gun->eulerAngles().y;
    StepSeconds(1.0);
    // 10 degrees a second against the up axis.
    EXPECT_NEAR(platform::Mathf::DeltaAngle(yaw0, gun->eulerAngles().y), -10.f, 0.5f);
    // A drag to the left over the turntable, then the button lifts: the turn keeps that way.
    InputSystem::SetMousePosition({560.f, 400.f});
    // Position, press, move and release get a frame apiece. Without this one the pointer's jump to
    // the start point could count as part of the drag.
    Step(1);
    InputSystem::SetKey(KeyCode::Mouse0, true);
    Step(1);
    InputSystem::SetMousePosition({360.f, 400.f});
    Step(1);
    InputSystem::SetKey(KeyCode::Mouse0, false);
    Step(1);
    EXPECT_FLOAT_EQ(cam->direction(), -1.f);
    const float yaw1 = gun->eulerAngles().y;
    StepSeconds(1.0);
    // The same 10 degrees a second as before with the sign reversed, which shows that direction -1
    // outlasts the release.
    EXPECT_NEAR(platform::Mathf::DeltaAngle(yaw1, gun->eulerAngles().y), 10.f, 0.5f);
}

TEST_F(Shop, TheCameraFliesToAPartAndBack) {
    Enter(0);
    auto* cam = Find("ShopCamera")->transform();
    Click(SC + "/Parts/ScopeView");
    // The turntable has to stand still during a close-up, or the part would move away from the
    // camera.
    EXPECT_FALSE(Find("ShopCamera")->GetComponent<game::CameraLookSc>()->turning());
    StepSeconds(4.0);
    const platform::Vector3 scope = Get("Gun/ScopePos")->transform()->position();
    EXPECT_LT(platform::Distance(cam->position(), scope), 0.05f);
    const platform::Vector3 toPart = platform::Normalized(Get("Gun/ScopeLook")->transform()->position() - cam->position());
    // A dot product of 0.99 allows about 8 degrees between the view and the line to the part.
    EXPECT_GT(glm::dot(cam->forward(), toPart), 0.99f);
    Click(SC + "/Parts/ViewAll");
    StepSeconds(2.2);
    EXPECT_LT(platform::Distance(cam->position(), game::CameraLookSc::kOverviewPosition), 0.01f);
    EXPECT_TRUE(Find("ShopCamera")->GetComponent<game::CameraLookSc>()->turning());
}

// A locked rifle's buy button shines: a band sweeps across it again and again, and the UI pass is
// handed the band with the button's picture.
TEST_F(Shop, TheBuyButtonOfALockedRifleShines) {
    Enter(0);
    Next();
    ASSERT_TRUE(Shown(SC + "/Bottom/Buy"));
    auto* image = platform::GameObject::Find(SC + "/Bottom/Buy")->GetComponent<platform::Image>();
    auto& ui = platform::UiSystem::Get(*engine);
    // Builds a UI frame and returns the shine of the first image command that carries the button's
    // picture and a band, or zeros when there is none. It reads what is handed to drawing, not the
    // component's own field.
    auto drawnShine = [&] {
        ui.BuildFrame();
        for (const platform::UiDrawCommand& c : ui.drawList().commands())
            if (c.kind == platform::UiDrawCommand::Kind::Image && c.texture == image->picture() && c.shine.y > 0.f)
                return c.shine;
        return platform::Vector2{0.f, 0.f};
    };
    std::vector<float> seen;
    // Sixteen samples 0.1 seconds apart cover 1.6 seconds, in which the band must be seen near
    // both ends of its sweep.
    for (int i = 0; i < 16; ++i) {
        StepSeconds(0.1);
        seen.push_back(drawnShine().x);
    }
    const auto [lo, hi] = std::minmax_element(seen.begin(), seen.end());
    EXPECT_LT(*lo, 0.3f);
    EXPECT_GT(*hi, 0.9f) << "the band crosses the button";
    EXPECT_NEAR(image->shine.y, 0.25f, 1e-4f);
    Next();  // an owned rifle: the button goes, and its band with it
    // The index goes from 2 back through 1 to 0, the rifle owned from the start, where the buy
    // button is hidden.
    Previous();
    Previous();
    ASSERT_FALSE(Shown(SC + "/Bottom/Buy"));
    EXPECT_EQ(image->shine.y, 0.f);
}

}  // namespace
}  // namespace menutest
