#pragma once
// The environment chooser: forest, or snow once the forest progress allows it. The choice goes to
// brenk_Game_Controller::Forest and "Select_Levels", then the level lists open.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class brenk_Envoirmentselection : public platform::Behaviour {
public:
    // Forest progress from which snow may be entered, and from which its padlock is hidden.
    static constexpr int kSnowEntry = 14;
    static constexpr int kSnowPadlockGone = 15;

    std::vector<platform::Ref<platform::GameObject>> borders;  // 0 forest, 1 snow
    platform::Ref<platform::GameObject> showmsg;
    platform::Ref<platform::GameObject> lockimg;
    platform::Ref<platform::AudioSource> ButtonClickSound;

    void Start() override;
    void Environmen_Sel(bool Forest);
    void AllBordersoff();

    static void Reflect(platform::TypeBuilder<brenk_Envoirmentselection>& t) {
        using C = brenk_Envoirmentselection;
        t.field("borders", &C::borders)
            .field("showmsg", &C::showmsg)
            .field("lockimg", &C::lockimg)
            .field("ButtonClickSound", &C::ButtonClickSound)
            .method("Environmen_Sel", &C::Environmen_Sel)
            .method("AllBordersoff", &C::AllBordersoff);
    }

private:
    void Highlight(size_t entry);
    int x = 0;
};

}  // namespace game
