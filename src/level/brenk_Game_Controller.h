#pragma once
// The environment of the next level. The choosers write it and the gameplay scene's environment
// set-up reads it: true forest, false snow.
#include "platform/core/Component.h"

namespace game {

class brenk_Game_Controller : public platform::Behaviour {
public:
    static inline bool Forest = true;
};

}  // namespace game
