/*
 * Tweens the anchored position from wherever the rectangle is now, so reversing halfway through a
 * slide causes no jump.
 */
#include "menus/ChaptersMoveAnimation.h"

#include "platform/ui/UiRect.h"

namespace game {

void ChaptersMoveAnimation::MoveTo(platform::Vector2 target) {
    auto* rect = GetComponent<platform::UiRect>();
    if (!rect) return;
    tween_.Cancel();
    const platform::Vector2 from = rect->anchoredPosition;
    platform::Ref<platform::UiRect> r(rect);
    platform::TweenOptions opt;
    opt.ease = platform::Ease::Spring;
    opt.realTime = true;
    // The tween captures a Ref and checks it at each step, because the rectangle may be gone
    // before the slide ends.
    tween_ = platform::Tween::Float(*rect, 0.f, 1.f, kDuration, [r, from, target](float t) {
        if (auto* live = r.get()) live->anchoredPosition = from + (target - from) * t;
    }, opt);
}

}  // namespace game
