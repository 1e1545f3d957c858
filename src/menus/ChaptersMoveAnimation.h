#pragma once
// Slides its own rectangle in (to the anchors) when enabled and out to the right when disabled,
// with a spring ease in real time, so it moves while the game is paused.
#include "platform/anim/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class ChaptersMoveAnimation : public platform::Behaviour {
public:
    static constexpr float kDuration = 0.5f;
    static constexpr float kOutX = 3000.f;

    void OnEnable() override { MoveTo({0.f, 0.f}); }
    void OnDisable() override { MoveTo({kOutX, 0.f}); }

    static void Reflect(platform::TypeBuilder<ChaptersMoveAnimation>& t) {}

private:
    void MoveTo(platform::Vector2 target);
    platform::TweenHandle tween_;
};

}  // namespace game
