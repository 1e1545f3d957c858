#pragma once
// Steps a level through its scripted objectives: each brings its own objects in, may move the
// player and switch scene objects, and a kill objective counts its enemies on a "kills/total"
// label. Between two objectives a cover fades in and out and the old objective's objects go while
// the screen is covered. At creation it also switches on the player rig chosen by "Selection".
#include <string>
#include <vector>

#include "level/ObjectiveRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBinding.h"

namespace game {

class ObjectiveHandler : public platform::Behaviour {
public:
    static inline platform::Ref<ObjectiveHandler> instance;

    std::vector<Level> AllObjectives;
    platform::Ref<platform::Image> toFade;
    int currentLevel = 0;
    int Progress = 0;
    int Enemies = 0;
    platform::Ref<platform::Text> lastcheckpointtext;
    std::vector<int> LevelsOrder;
    std::vector<Level> AllObjectivesTemp;
    std::vector<platform::Ref<platform::GameObject>> missionobj;
    platform::Ref<platform::GameObject> players, players1;
    platform::Ref<platform::Text> killedEnemies;
    int TotalEnemies = 0;
    int KilledEnem = 0;
    // Called when the last enemy of the current kill objective has died (bound to Progressed
    // where a chain goes on after its kills).
    std::vector<platform::UiBinding> onKillsDone;

    void Awake() override;
    void Start() override;
    void Update() override;

    void EnemyKilled();
    void InitObjeiveMech();
    void PreObjective();
    void Progressed();
    void CalculateLevelTime();
    void SwitchPlayerPosition(platform::Transform* place);
    void Pauseenemies();
    void Resumeenemies();
    void checklastobjective(const std::string& text);
    void settextontext(const std::string& text);
    void on_highlightedtext();
    void off_highlightedtext();

    bool started() const { return Started; }
    // The objective being played, or null before the chain begins and after it ends.
    const Objective* current() const;
    // Enemies of every kill objective of the running level's chain.
    int ChainEnemies() const;
    bool fading() const { return fading_; }

    static void Reflect(platform::TypeBuilder<ObjectiveHandler>& t);

private:
    // The objective at `index` of the running level, or null when the level data has none.
    Objective* At(int index);
    void Apply(Objective& o);
    void ChangeObjective();
    void ShowKills();

    // The enemies pause switched off, for resume to switch back on.
    bool enemiesPaused_ = false;
    std::vector<platform::Ref<platform::GameObject>> pausedEnemies_;

    bool Started = false;
    bool fading_ = false, fadeIn = false, fadeOut = false;
    platform::Ref<platform::Transform> Player;
};

}  // namespace game
