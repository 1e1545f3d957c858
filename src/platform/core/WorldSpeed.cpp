#include "platform/core/WorldSpeed.h"

#include "platform/core/Time.h"

namespace platform {

namespace {
bool held = false;
float asked = 1.f;
float askedStep = 0.f;  // 0: the ask kept the step as it was
}  // namespace

void WorldSpeed::Ask(float scale) { Ask(scale, 0.f); }

void WorldSpeed::Ask(float scale, float fixedStep) {
    if (held) {
        asked = scale;
        if (fixedStep > 0.f) askedStep = fixedStep;
        return;
    }
    Time::timeScale = scale;
    if (fixedStep > 0.f) Time::fixedDeltaTime = fixedStep;
}

float WorldSpeed::Asked() { return held ? asked : Time::timeScale; }

void WorldSpeed::Hold(float scale) {
    if (!held) {
        asked = Time::timeScale;
        askedStep = 0.f;
        held = true;
    }
    Time::timeScale = scale;
}

void WorldSpeed::Release() {
    if (!held) return;
    held = false;
    Time::timeScale = asked;
    if (askedStep > 0.f) Time::fixedDeltaTime = askedStep;
    askedStep = 0.f;
}

bool WorldSpeed::Held() { return held; }

void WorldSpeed::Reset(float scale) {
    held = false;
    askedStep = 0.f;
    asked = scale;
    Time::timeScale = scale;
    // An old slow motion's physics step does not outlive it: a step asked at a near-frozen speed
    // would run thousands of physics steps a frame once the world moves again.
    Time::fixedDeltaTime = Time::kDefaultFixedDeltaTime;
}

void WorldSpeed::SceneChanged() {
    held = false;
    askedStep = 0.f;
}

}  // namespace platform
