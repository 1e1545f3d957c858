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

void WeatherAnchor::LateUpdate() {
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return;
    const Vector3 centre = cam->transform()->position() + offset;
    transform()->SetPosition(centre);
    if (!filled_) Fill(centre);
    if (!filled_) return;
    if (auto* ps = GetComponent<platform::ParticleSystem>()) ps->WrapInto(centre, volume);
}

}  // namespace game
