#pragma once
// The snow level list. Its levels show reached from the snow progress "Unlocked1", but wear the
// padlock and cannot be started until the forest progress allows snow.
#include <string>
#include <vector>

#include "menus/LevelList.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"

namespace game {

class brenk_LevelSelections : public platform::Behaviour {
public:
    static inline platform::Ref<brenk_LevelSelections> ins;
    static inline std::string AnimalName;
    // Forest progress from which reached snow levels lose their padlock, and can be started.
    static constexpr int kSnowUnpadlocked = 14;
    static constexpr int kSnowStartable = 15;

    platform::Ref<platform::GameObject> LevelsSelectionPanel;
    std::vector<platform::Ref<platform::GameObject>> borders;
    platform::Ref<platform::Text> Obj_text;
    bool unlocklevel = false;
    std::vector<platform::Ref<platform::GameObject>> Levels;
    std::vector<platform::Ref<platform::GameObject>> LevelSelectors;
    platform::Ref<platform::GameObject> loading;
    platform::Ref<platform::Text> loadingText;
    platform::Ref<platform::GameObject> loadingBar;
    platform::Ref<platform::Button> Start_button;
    platform::Ref<platform::AudioSource> ButtonClickSound;
    platform::Ref<platform::GameObject> BackMain;

    void Awake() override { ins = this; }
    void OnEnable() override;
    void Start_();
    void SelectLevel(int index);
    void Start_Game();
    void backtoLevel();
    void Select_Env();
    void SelectLevelAnimal(const std::string& animalname) { AnimalName = animalname; }
    void AllSelectorsOff();

    int unlockedLevels() const { return UnlockedLevelss; }

    static void Reflect(platform::TypeBuilder<brenk_LevelSelections>& t);

private:
    int UnlockedLevelss = 0;
};

}  // namespace game
