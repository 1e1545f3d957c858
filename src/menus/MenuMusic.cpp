/*
 * Polls the stored music switch every frame and starts or stops the looping source to match, so a
 * change made elsewhere needs no call into this class.
 */
#include "menus/MenuMusic.h"

#include "platform/device/KeyValueStore.h"
#include "state/Keys.h"

namespace game {

bool MenuMusic::On() { return platform::KeyValueStore::Current().GetInt(PrefKeys::MusicOff) != 1; }

void MenuMusic::Start() {
    source_ = GetComponent<platform::AudioSource>();
    if (source_) source_->loop = true;
    Update();
}

void MenuMusic::Update() {
    if (!source_) return;
    const bool on = On();
    if (on && !source_->isPlaying()) source_->Play();
    else if (!on && source_->isPlaying()) source_->Stop();
}

}  // namespace game
