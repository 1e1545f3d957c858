// The monkey's invariants flag what they should and pass what is play: a purchase may take coins,
// nothing else may; a level's end raises the progress once; an error line, a non-finite pose and a
// menu running slow are faults.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <limits>

#include "bot/HuntInvariants.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "state/Keys.h"
#include "support/SceneFixture.h"

namespace {

using platform::KeyValueStore;
using platform::Time;

class HuntInvariantsTest : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Time::timeScale = 1.f;
        store().SetInt(std::string(game::PrefKeys::Coins), 500);
        ASSERT_EQ(checks.Check(*engine), "");
    }
    static KeyValueStore& store() { return KeyValueStore::Current(); }
    bot::HuntInvariants checks;
};

TEST_F(HuntInvariantsTest, CoinsGoDownOnlyByAPurchase) {
    store().SetInt(std::string(game::PrefKeys::Coins), 300);
    store().SetInt(game::PrefKeys::Gun(2), 1);  // the shop's purchase: coins and the rifle at once
    EXPECT_EQ(checks.Check(*engine), "");
    store().SetInt(std::string(game::PrefKeys::Coins), 200);
    EXPECT_NE(checks.Check(*engine).find("coins went down from 300 to 200"), std::string::npos);
}

TEST_F(HuntInvariantsTest, ALevelsEndRaisesTheProgressOnce) {
    store().SetInt(std::string(game::PrefKeys::Unlocked), 1);
    EXPECT_EQ(checks.Check(*engine), "");
    store().SetInt(std::string(game::PrefKeys::Unlocked), 2);
    EXPECT_NE(checks.Check(*engine).find("a second time"), std::string::npos);
    checks.SceneLoaded();  // the next level may raise it again
    store().SetInt(std::string(game::PrefKeys::Unlocked), 3);
    EXPECT_EQ(checks.Check(*engine), "");
    store().SetInt(std::string(game::PrefKeys::Unlocked), 1);
    EXPECT_NE(checks.Check(*engine).find("went down"), std::string::npos);
}

TEST_F(HuntInvariantsTest, ErrorsPosesAndTheMenusSpeed) {
    spdlog::error("something broke");
    EXPECT_NE(checks.Check(*engine).find("something broke"), std::string::npos);
    EXPECT_EQ(checks.Check(*engine), "") << "an error line is reported once";

    Time::timeScale = 0.5f;
    EXPECT_NE(checks.Check(*engine).find("in the menus"), std::string::npos);
    Time::timeScale = 1.f;
    Time::fixedDeltaTime = 0.02f * 0.0000005f;  // a frozen world's step, at normal speed
    EXPECT_NE(checks.Check(*engine).find("the physics step is"), std::string::npos);
    Time::fixedDeltaTime = 0.02f;

    auto* go = platform::GameObject::Create("Casing");
    go->transform()->SetPosition({0.f, std::numeric_limits<float>::quiet_NaN(), 0.f});
    EXPECT_NE(checks.Check(*engine).find("\"Casing\" has a non-finite pose"), std::string::npos);
}

}  // namespace
