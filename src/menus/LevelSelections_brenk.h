#pragma once
// The forest level list, and the switch between the forest and snow scroll views. Each refresh
// shows which levels the forest progress "Unlocked" has reached.
#include <string>
#include <vector>

#include "menus/LevelList.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"

namespace game {

class LevelSelections_brenk : public platform::Behaviour {
public:
    static inline std::string AnimalName;

    platform::Ref<platform::GameObject> LevelsSelectionPanel, MainCamera;
    std::vector<platform::Ref<platform::GameObject>> lookAtimage;
    platform::Ref<platform::Text> Obj_text;
    std::vector<platform::Ref<platform::GameObject>> lookAtArray;  // the snow list's buttons
    std::vector<platform::Ref<platform::GameObject>> Levels;
    std::vector<platform::Ref<platform::GameObject>> LevelSelectors;
    platform::Ref<platform::GameObject> loading;
    platform::Ref<platform::Text> loadingText;
    platform::Ref<platform::GameObject> loadingBar;
    platform::Ref<platform::Button> Start_button;
    platform::Ref<platform::GameObject> firstscrollbar, secondcrollbar;
    platform::Ref<platform::AudioSource> ButtonClickSound;

    void OnEnable() override { Start_(); }
    void OnDisable() override;
    void Start_();
    void SelectLevel(int index);
    void Start_Game();
    void Environmen_Sel(bool Forest);
    void SelectLevelAnimal(const std::string& animalname) { AnimalName = animalname; }
    void AllSelectorsOff();
    void Backtomain();
    void backtoLevel() {}

    int unlockedLevels() const { return UnlockedLevels; }

    static void Reflect(platform::TypeBuilder<LevelSelections_brenk>& t);

private:
    int UnlockedLevels = 0;
    int count1 = 0;
};

}  // namespace game
