#pragma once
// Creates copies of animal templates inside its area (centre: its position; width and activation
// radius: its scale x; depth: its scale z) while a player is near, up to MaxObject alive at once.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace game {

class EnemySpawner : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::GameObject>> Objectman;
    float TimeSpawn = 3.f;
    int MaxObject = 10;
    std::string PlayerTag = "Player";
    bool PlayerEnter = true;
    bool OnActive = false;

    void Start() override;
    void Update() override;

    int ObjectsNumber() const { return objectsNumber_; }
    const std::vector<platform::Ref<platform::GameObject>>& spawnList() const { return spawnList_; }

    static void Reflect(platform::TypeBuilder<EnemySpawner>& t);

private:
    int RandomTemplate() const;

    float timetemp = 0.f;
    int indexSpawn = 0;
    std::vector<platform::Ref<platform::GameObject>> spawnList_;
    int objectsNumber_ = 0;
};

}  // namespace game
