#pragma once
// A player's hands in the shipped gameplay scene: find a head in sight, nudge the mouse onto it
// through the input layer, and press the virtual buttons.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "level/brenk_LevelsContoller.h"
#include "platform/core/GameObject.h"
#include "platform/input/AxisBinding.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/FPSController.h"
#include "weapon/WeaponTypes.h"

namespace wildscope::testing::hunting {

using StepFrames = std::function<void(int)>;

inline platform::Vector3 ZoneCentre(platform::GameObject& zone) {
    if (auto* c = zone.GetComponent<platform::Collider>()) return zone.transform()->TransformPoint(c->LocalCenter());
    return zone.transform()->position();
}

// The nearest placed animal whose head zone the player sees unblocked, and a point of the head
// the aim ray reaches (the centre may hide behind the body).
inline platform::GameObject* NearestHeadOf(const std::vector<platform::GameObject*>& animals, platform::Vector3 eye,
                                           platform::GameObject** animalOut, platform::Vector3* aimOut) {
    using namespace platform;
    std::vector<std::pair<float, GameObject*>> heads;
    for (GameObject* animal : animals)
        if (animal && animal->activeInHierarchy())
            for (auto* z : animal->GetComponentsInChildren<game::AS_BulletHiter>())
                if (z->gameObject()->CompareTag("Head"))
                    heads.push_back({Distance(eye, ZoneCentre(*z->gameObject())), z->gameObject()});
    std::sort(heads.begin(), heads.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto [d, head] : heads) {
        const float r = 0.6f * head->GetComponent<SphereCollider>()->radius * head->transform()->lossyScale().x;
        const Vector3 c = ZoneCentre(*head);
        for (Vector3 offset : {Vector3(0), Vec::up * r, Vec::up * (0.5f * r), Vec::right * r, Vec::left * r}) {
            RayHit hit;
            if (Physics::Raycast(eye, Normalized(c + offset - eye), hit, 2000.f, game::kShotLayerMask) &&
                hit.gameObject == head) {
                *animalOut = head->transform()->root()->gameObject();
                *aimOut = c + offset;
                return head;
            }
        }
    }
    return nullptr;
}

// The same among the animals the level controller placed.
inline platform::GameObject* NearestHead(platform::Vector3 eye, platform::GameObject** animalOut,
                                         platform::Vector3* aimOut) {
    std::vector<platform::GameObject*> animals;
    for (const auto& a : game::brenk_LevelsContoller::instance->Animals) animals.push_back(a.get());
    return NearestHeadOf(animals, eye, animalOut, aimOut);
}

// Moves the mouse until the view looks at `point`, as a player nudging onto a target would.
inline bool TurnOnto(game::FPSController& view, platform::Vector3 point, const StepFrames& step) {
    using namespace platform;
    Transform* eye = view.FPSCamera->transform();
    float mouseScale = 0.f;
    for (const auto& b : InputSystem::bindings())
        if (b.name == "Mouse X" && b.type == AxisType::MouseMovement) mouseScale = b.sensitivity;
    for (int pass = 0; pass < 12; ++pass) {
        const Vector3 want = Normalized(point - eye->position());
        const Vector3 have = eye->forward();
        float yaw = Mathf::Rad2Deg * (std::atan2(want.x, want.z) - std::atan2(have.x, have.z));
        yaw = std::remainder(yaw, 360.f);
        const float pitch = Mathf::Rad2Deg * (std::asin(want.y) - std::asin(have.y));
        if (std::abs(yaw) < 0.004f && std::abs(pitch) < 0.004f) return true;
        const float perCountX = mouseScale * view.sensitivityX * view.sensitivityXMult;
        const float perCountY = mouseScale * view.sensitivityY * view.sensitivityYMult;
        InputSystem::SetMouseDelta(Vector2(yaw / perCountX, pitch / perCountY));
        step(40);  // the view eases onto the input
    }
    return false;
}

// A press and release of a virtual button, one frame each.
inline void Click(const std::string& button, const StepFrames& step) {
    platform::InputSystem::PressButton(button);
    step(1);
    platform::InputSystem::ReleaseButton(button);
    step(1);
}

}  // namespace wildscope::testing::hunting
