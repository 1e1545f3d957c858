#include "level/WeatherAnchor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace game {

using platform::Vector3;

void WeatherAnchor::Fill(Vector3 centre) {
    auto* ps = GetComponent<platform::ParticleSystem>();
    if (!ps || volume == Vector3(0.f)) return;
    // The volume is filled once and kept full by wrapping: nothing is emitted, nothing dies.
    ps->gravityModifier = 0.f;
    ps->emissionRate = 0.f;
    ps->bursts.clear();
    ps->startLifetime = 1e9f;
    ps->FillBox(centre, volume, Motion(), ps->maxParticles, kSeed);
    filled_ = true;
}

// The camera the player looks through: the main one, else (a follow shot, a kill cam) the
// frontmost enabled camera that draws the world to the screen.
platform::Camera* WeatherAnchor::Eye() {
    if (platform::Camera* cam = platform::Camera::main()) return cam;
    platform::Camera* best = nullptr;
    for (platform::Camera* c : platform::Camera::allCameras())
        if (!c->targetTexture && (c->cullingMask & 1) && (!best || c->depth > best->depth)) best = c;
    return best;
}

void WeatherAnchor::LateUpdate() {
    platform::Camera* cam = Eye();
    if (!cam) return;
    const Vector3 centre = cam->transform()->position() + offset;
    transform()->SetPosition(centre);
    if (!filled_) Fill(centre);
    if (!filled_) return;
    if (auto* ps = GetComponent<platform::ParticleSystem>()) ps->WrapInto(centre, volume);
}

}  // namespace game
