#pragma once
// Stores the file-name prefix of the start-up pictures in "GameId" when it is created.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class GameId : public platform::Behaviour {
public:
    std::string gameid;  // prefix; a folder carries its own trailing "/"

    void Awake() override;

    static void Reflect(platform::TypeBuilder<GameId>& t) { t.field("gameid", &GameId::gameid); }
};

}  // namespace game
