/*
 * Runs the thermal view on a small scene. Start() loads a level with two animals by default, two
 * cameras and the view's button; a test then calls Infra_Active() as the press, steps time and
 * reads the scene back through the small helpers. The press switches materials, organ markers,
 * tint, second camera and fog, and after 15 seconds of game time all but the markers go back.
 * Level index, fog and time scale are statics, so Start() sets them for each scene.
 */
#include "LevelScene.h"
#include "platform/render/ColorTintEffect.h"
#include "level/brenk_LevelsContoller.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/device/KeyValueStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace leveltest {
namespace {

using game::brenk_LevelsContoller;
using game::GlobalScripts;

class ThermalView : public LevelFixture {
protected:
    brenk_LevelsContoller* Start(int level, int animals = 2) {
        GlobalScripts::CurrLevelIndex = level;
        LevelScene scene;
        // One entry for each level index from 0 to 14, the highest level used here.
        scene.targetCount = std::vector<int>(15, animals);
        json s = scene.Build();
        s["objects"].push_back(Object("FPSCamera", json::array({Comp("Camera")})));
        s["objects"].push_back(Object("AnimalCamera", json::array({Comp("Camera", json::object(), false)})));
        s["objects"].push_back(Object("InfraredBtn", json::array({Comp("Button"), Comp("Animator")})));
        Load(s);
        platform::RenderSettings::fog = true;  // as the environment set-up leaves it
        Step(2);
        platform::Time::timeScale = 1.f;  // the objective text has been shown
        return brenk_LevelsContoller::instance.get();
    }
    platform::GameObject* button() { return Find("InfraredBtn"); }
    bool clickable() { return button()->GetComponent<platform::Button>()->interactable; }
    bool tintOn() {
        // The camera is built without the effect, so a missing component counts as off.
        auto* t = Find("FPSCamera")->GetComponent<platform::ColorTintEffect>();
        return t && t->enabled();
    }
    bool animalCameraOn() { return Find("AnimalCamera")->GetComponent<platform::Camera>()->enabled(); }
    float gauge() { return Find("Gauge")->GetComponent<platform::Image>()->fillAmount; }

    static std::string BodyMaterial(const platform::GameObject* animal) {
        auto* r = animal->transform()->Find("Body")->gameObject()->GetComponent<platform::MeshRenderer>();
        return r->materials.at(0).path;
    }
    // Looks the organs up by path from the animal, which reaches them even while they are
    // inactive, as they are before the first view.
    static std::vector<platform::GameObject*> Markers(const platform::GameObject* animal) {
        std::vector<platform::GameObject*> out;
        for (const char* p : {"Body/Brain Prefeb/BrainMarker", "Body/Heart/HeartMarker", "Body/LungAnim/LungMarker"})
            out.push_back(animal->transform()->Find(p)->gameObject());
        return out;
    }
};

TEST_F(ThermalView, LastsFifteenSecondsLocksTheButtonAndLeavesTheOrgansShown) {
    auto* ctl = Start(12);
    // Stops on a wrong count, because the loops over Animals would check nothing on an empty list.
    ASSERT_EQ(ctl->Animals.size(), 2u);
    for (auto& a : ctl->Animals)
        for (auto* m : Markers(a.get())) EXPECT_FALSE(m->activeSelf());

    ctl->Infra_Active(button());
    EXPECT_FALSE(clickable());
    EXPECT_FALSE(button()->GetComponent<platform::Animator>()->enabled());
    EXPECT_EQ(keys().GetInt("Pressed"), 1);
    EXPECT_TRUE(tintOn());
    EXPECT_TRUE(animalCameraOn());
    EXPECT_FALSE(platform::RenderSettings::fog);
    EXPECT_FLOAT_EQ(gauge(), 1.f);
    for (auto& a : ctl->Animals) {
        EXPECT_EQ(BodyMaterial(a.get()), "materials/lion_thermal.json");
        for (auto* m : Markers(a.get())) {
            EXPECT_TRUE(m->activeSelf());
            EXPECT_EQ(m->GetComponent<platform::MeshRenderer>()->materials.at(0).path, "materials/organ_marker.json");
        }
    }

    StepSeconds(14.5, 0.1);
    EXPECT_TRUE(ctl->thermalOn());
    EXPECT_FALSE(clickable());
    // 14.5 of the 15 seconds are used, so the gauge stands at 0.5 / 15, about 0.033.
    EXPECT_NEAR(gauge(), 0.5f / 15.f, 0.01f);

    StepSeconds(0.6, 0.1);
    EXPECT_FALSE(ctl->thermalOn());
    EXPECT_TRUE(clickable());
    EXPECT_FALSE(tintOn());
    EXPECT_FALSE(animalCameraOn());
    EXPECT_TRUE(platform::RenderSettings::fog);
    EXPECT_FLOAT_EQ(ctl->infraTime, 15.f);
    for (auto& a : ctl->Animals) {
        // Each animal gets its own look back (a hippo stays a hippo).
        EXPECT_EQ(BodyMaterial(a.get()), "materials/hippopotamus.json");
        for (auto* m : Markers(a.get())) EXPECT_TRUE(m->activeSelf()) << "organ markers stay shown";
    }

    // It can be used again.
    ctl->Infra_Active(button());
    EXPECT_TRUE(ctl->thermalOn());
    EXPECT_FALSE(clickable());
}

TEST_F(ThermalView, CountsGameTimeSoSlowMotionMakesItLonger) {
    auto* ctl = Start(0);
    ctl->Infra_Active(button());
    platform::Time::timeScale = 0.5f;
    // At half speed 29 seconds count as 14.5, so the view is still on; 1.5 more add 0.75, which
    // makes 15.25 and ends it.
    StepSeconds(29.0, 0.1);
    EXPECT_TRUE(ctl->thermalOn());
    StepSeconds(1.5, 0.1);
    EXPECT_FALSE(ctl->thermalOn());
}

TEST_F(ThermalView, MaterialEntryFollowsTheLevel) {
    const std::pair<int, const char*> cases[] = {
        {0, "materials/lion_thermal.json"}, {13, "materials/bear_thermal.json"}, {14, "materials/boar_thermal.json"},
        {5, "materials/lion.json"}};
    // Levels 0, 13 and 14 give a thermal material, level 5 the plain lion one, yet the tint comes
    // on in all four.
    for (auto [level, look] : cases) {
        SCOPED_TRACE(level);
        Fresh();
        auto* ctl = Start(level);
        ctl->Infra_Active(button());
        for (auto& a : ctl->Animals) EXPECT_EQ(BodyMaterial(a.get()), look);
        EXPECT_TRUE(tintOn());
    }
}

TEST_F(ThermalView, KilledAnimalsAreSkippedAndTheScreenStillSwitches) {
    auto* ctl = Start(12);
    for (auto& a : ctl->Animals) platform::Destroy(a.get());
    // After this frame the list still has its entries but their animals are gone. That is a
    // different case from the empty list in the next test, where the press leaves the screen
    // alone.
    Step(1);
    ctl->Infra_Active(button());
    EXPECT_TRUE(tintOn());
    EXPECT_TRUE(animalCameraOn());
    EXPECT_FALSE(platform::RenderSettings::fog);
    StepSeconds(15.2, 0.1);
    EXPECT_FALSE(tintOn());
    EXPECT_TRUE(platform::RenderSettings::fog);
}

TEST_F(ThermalView, WithNoAnimalsOnlyTheEndOfTheViewChangesTheScreen) {
    auto* ctl = Start(12, 0);
    ctl->Infra_Active(button());
    EXPECT_FALSE(tintOn());
    EXPECT_FALSE(animalCameraOn());
    EXPECT_TRUE(platform::RenderSettings::fog);
    // Fog is turned off by hand: it was still on after the press, so the write at the end of the
    // view would not show otherwise.
    platform::RenderSettings::fog = false;
    StepSeconds(15.2, 0.1);
    EXPECT_TRUE(platform::RenderSettings::fog);
    EXPECT_FALSE(animalCameraOn());
    EXPECT_TRUE(clickable());
}

TEST_F(ThermalView, TheButtonBindingReachesTheControllerByName) {
    auto* ctl = Start(0);
    // Finds the method by its name string, so renaming Infra_Active in the controller without its
    // registered name in step would fail here.
    const auto* method = ctl->typeInfo()->FindMethod("Infra_Active");
    ASSERT_TRUE(method);
    method->call(*ctl, platform::Variant(button()));
    EXPECT_TRUE(ctl->thermalOn());
    EXPECT_FALSE(clickable());
}

}  // namespace
}  // namespace leveltest
