// The objective handler on small scenes: the rig from "Selection", kill objectives with their
// timer and label, the fades between objectives and the scripted banner of level 2.
#include "LevelFixture.h"
#include "damage/DamageManager.h"
#include "level/ObjectiveHandler.h"
#include "level/Timer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

namespace leveltest {
namespace {

using game::GlobalScripts;
using game::ObjectiveHandler;

class Objectives : public LevelFixture {
protected:
    // Objective 0: kill the five "e" objects; objective 1: secure, bringing "crate" in and
    // removing the enemies marked DisableOnNext; objective 2 and 3: empty secure steps.
    ObjectiveHandler* Build(int level) {
        GlobalScripts::CurrLevelIndex = level;
        json enemies = json::array();
        json objs = json::array();
        for (int i = 0; i < 5; ++i) {
            objs.push_back(Inactive(Object("e" + std::to_string(i))));
            enemies.push_back({{"AObject", Ref("e" + std::to_string(i))}, {"DisableOnNext", true}});
        }
        json kill = {{"type", 1}, {"AsociatedObjects", enemies}, {"Use", true},
                     {"AsociatedObjectsToEnable", json::array({Ref("gate")})}};
        json secure = {{"type", 0}, {"AsociatedObjects", json::array({{{"AObject", Ref("crate")}}})}};
        json empty = {{"type", 0}};
        json level0 = {{"All", json::array({kill, secure, empty, empty})}};
        json all = json::array();
        for (int i = 0; i < 30; ++i) all.push_back(level0);
        objs.push_back(Inactive(Object("gate")));
        objs.push_back(Inactive(Object("crate")));
        objs.push_back(Object("Timer", json::array({Comp("Timer")})));
        objs.push_back(Object("Kills", json::array({Comp("Text")})));
        objs.push_back(Inactive(Object("Cover", json::array({Comp("Image", {{"color", {0, 0, 0, 0}}})}))));
        objs.push_back(Inactive(Object("Banner", json::array(), json::array({Object("Say", json::array({Comp("Text")}))}))));
        objs.push_back(Inactive(Object("RigA", json::array(),
                                       json::array({Object("Body", json::array({Comp("MeshRenderer")})), Object("Arms"),
                                                    Object("Extra")}))));
        objs.push_back(Inactive(Object("RigB")));
        objs.push_back(Object("Objectives", json::array({Comp("ObjectiveHandler",
                                                              {{"AllObjectives", all},
                                                               {"killedEnemies", Ref("Kills")},
                                                               {"toFade", Ref("Cover")},
                                                               {"lastcheckpointtext", Ref("Banner/Say")},
                                                               {"players", Ref("RigA")},
                                                               {"players1", Ref("RigB")}})})));
        std::string error;
        EXPECT_FALSE(LoadText(json{{"objects", objs}}.dump(), &error).empty()) << error;
        Step();
        platform::Time::timeScale = 1.f;  // the timer freezes the world until the objective text
        return ObjectiveHandler::instance.get();
    }
    // The label's text; a hunting level hides it (its own counter decides) but keeps it counting.
    std::string Label() { return ObjectiveHandler::instance->killedEnemies->text; }
    platform::GameObject* Inert(const std::string& path) {
        auto parts = path.find('/');
        for (const auto& go : engine->objects())
            if (go->name() == path.substr(0, parts) && !go->transform()->parent())
                return parts == std::string::npos ? go.get() : go->transform()->Find(path.substr(parts + 1))->gameObject();
        return nullptr;
    }
};

TEST_F(Objectives, SelectionZeroShowsTheFirstRigWithoutItsBody) {
    // The choice has to be stored before Build, because the rig is already picked when Build
    // returns.
    keys().SetInt(game::PrefKeys::Selection, 0);
    Build(16);
    ASSERT_TRUE(Find("RigA"));
    // Only the renderer of the body is off; its object stays active, otherwise Find would return
    // null here. "Extra" is switched off as a whole object.
    EXPECT_FALSE(Find("RigA/Body")->GetComponent<platform::MeshRenderer>()->enabled());
    EXPECT_TRUE(Find("RigA/Arms"));
    EXPECT_FALSE(Find("RigA/Extra"));
    EXPECT_FALSE(Find("RigB"));
}

TEST_F(Objectives, KillObjectiveSetsTheClockFromItsEnemiesAndCountsDeaths) {
    struct Case {
        int level;
        float seconds;
    };
    for (Case c : {Case{3, 400.f}, Case{7, 300.f}, Case{12, 200.f}}) {
        SCOPED_TRACE(c.level);
        Fresh();
        game::DamageManager::KilledAnimal = 0;
        ObjectiveHandler* h = Build(c.level);
        ASSERT_TRUE(h);
        h->InitObjeiveMech();
        EXPECT_FLOAT_EQ(game::Timer::timemanager->time, c.seconds);
        EXPECT_EQ(Label(), "0/5");
        EXPECT_TRUE(Find("e3"));    // the enemies are brought in
        EXPECT_TRUE(Find("gate"));  // and the objective's own switch is made
        Find("e0")->SendMessage("EnemyKilled");  // nothing: only the handler receives it
        // Each death counts in the level first, then the objective hears of it.
        for (int k = 0; k < 2; ++k) {
            ++game::DamageManager::KilledAnimal;
            h->EnemyKilled();
        }
        EXPECT_EQ(Label(), "2/5");
        EXPECT_EQ(h->Enemies, 3);
    }
    game::DamageManager::KilledAnimal = 0;
}

TEST_F(Objectives, DeathsDuringASecureObjectiveWithoutEnemiesLeaveTheLabel) {
    ObjectiveHandler* h = Build(3);
    h->InitObjeiveMech();
    // Both fields are set by hand, which skips Progressed and its fade. The label still holds the
    // "0/5" written when the kill objective began, and a death must not touch it now.
    h->Enemies = 0;
    h->Progress = 1;  // the secure step
    h->EnemyKilled();
    EXPECT_EQ(Label(), "0/5");
}

// The checks fall at 0.5, 1.1 and 2.3 seconds after Progressed. The cover is half opaque at 0.5,
// so it needs about a second to close; the swap is done by 1.1 and the fade out by 2.3.
TEST_F(Objectives, TheCoverFadesInThenTheObjectiveChangesThenItFadesOut) {
    ObjectiveHandler* h = Build(16);
    h->InitObjeiveMech();
    h->Progressed();
    EXPECT_TRUE(h->fading());
    EXPECT_TRUE(Find("Cover"));
    StepSeconds(0.5);
    EXPECT_NEAR(Find("Cover")->GetComponent<platform::Image>()->color.a, 0.5f, 0.05f);
    EXPECT_TRUE(Find("e0"));    // still covered halfway
    EXPECT_FALSE(Find("crate"));
    StepSeconds(0.6);
    // These enemies carry DisableOnNext, which takes them away when the objective changes; "crate"
    // belongs to the secure step that follows.
    EXPECT_FALSE(Find("e0"));   // the kill objective's enemies went while covered
    EXPECT_TRUE(Find("crate"));
    StepSeconds(1.2);
    EXPECT_FALSE(h->fading());
    EXPECT_FALSE(Find("Cover"));
    EXPECT_TRUE(logs.Contains("in: "));
    EXPECT_TRUE(logs.Contains("out: "));
}

TEST_F(Objectives, LevelTwoAnnouncesTheFreedPrisonersAndMovesOnByItself) {
    ObjectiveHandler* h = Build(2);
    h->InitObjeiveMech();
    // Jumps straight to the third objective, so that the next Progressed is the step that brings
    // the banner.
    h->Progress = 2;
    h->Progressed();
    EXPECT_EQ(h->Progress, 3);
    // The text is written at once, while the banner is still inactive until about 3 seconds later,
    // so it has to be read through Inert.
    EXPECT_EQ(Inert("Banner/Say")->GetComponent<platform::Text>()->text, "Congratulations All prisoners are free Now");
    StepSeconds(2.9);
    EXPECT_FALSE(Find("Banner"));
    StepSeconds(0.2);
    EXPECT_TRUE(Find("Banner"));
    // Build lists objectives 0 to 3, so 4 is one past the last: the automatic step must also cope
    // with having nothing left to start.
    EXPECT_EQ(h->Progress, 4);  // the next objective followed 3 s after the step
    StepSeconds(5.0);
    // By now 2.9 + 0.2 + 5.0 = 8.1 seconds have passed since the step, and the banner has gone
    // again without another call.
    EXPECT_FALSE(Find("Banner"));
}

}  // namespace
}  // namespace leveltest
