/*
 * Start schedules Off by the name that Reflect registers for it.
 */
#include "weapon/camoff.h"

#include "platform/core/GameObject.h"

namespace game {

void camoff::Start() { Invoke("Off", 2.5f); }

void camoff::Off() { gameObject()->SetActive(false); }

}  // namespace game
