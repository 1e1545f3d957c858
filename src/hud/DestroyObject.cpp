/*
 * Gives its object a fixed lifetime counted from Start, and sets the speed of its "deer_died"
 * animation state if it has one.
 */
#include "hud/DestroyObject.h"

#include "platform/anim/AnimationState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace game {

void DestroyObject::Start() {
    anim = GetComponent<platform::Animation>();
    if (platform::Animation* a = anim.get())
        if (platform::AnimationState* s = a->GetState("deer_died")) s->speed = animationSpeed;
    platform::Destroy(gameObject(), kLifeSeconds);
}

}  // namespace game
