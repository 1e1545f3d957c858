#pragma once
// The distance score overlay: the level's score and longest kill in the top left, and for 3 s
// after each kill its distance and points (on the level HUD's kill line, else in the middle of the
// screen; never while a panel of the level's HUD is up). Long shots pay more.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/GUI.h"

namespace game {

class ScoreManager : public platform::Behaviour {
public:
    // Colour and font of the labels; their sizes and alignment are the overlay's own.
    platform::GUIStyle skin{.fontSize = 35, .color = platform::Color::black()};
    int Score = 0;
    float BestDistance = 0.f;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    void AddScore(int score, float distance);
    // Points of a kill of base `score` at `distance` metres.
    static int KillPoints(int score, float distance);

    bool showing() const { return showdistance; }
    // The last kill is drawn: it is showing and no panel of the level's HUD is up.
    bool popupShown() const;
    int lastPoints() const { return scorePlus; }

    static void Reflect(platform::TypeBuilder<ScoreManager>& t);

private:
    float lastestDistance = 0.f;
    double timeTemp = 0.0;
    bool showdistance = false;
    int scorePlus = 0;
};

}  // namespace game
