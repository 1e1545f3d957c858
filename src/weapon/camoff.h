#pragma once
// Switches its own object off 2.5 s (game time) after it starts.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class camoff : public platform::Behaviour {
public:
    void Start() override;
    void Off();

    static void Reflect(platform::TypeBuilder<camoff>& t) { t.method("Off", &camoff::Off); }
};

}  // namespace game
