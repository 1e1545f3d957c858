#pragma once
// The menus' music: the own audio source loops its clip while the settings' music switch is on,
// and falls silent the moment it is switched off (the sound switch pauses it with all audio).
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class MenuMusic : public platform::Behaviour {
public:
    void Start() override;
    void Update() override;

    // True while the stored settings have the music on.
    static bool On();

    static void Reflect(platform::TypeBuilder<MenuMusic>&) {}

private:
    platform::AudioSource* source_ = nullptr;
};

}  // namespace game
