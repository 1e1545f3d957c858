#include "weapon/camRAy.h"

#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "damage/Hit_Normal.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/Gun.h"
#include "weapon/WeaponTypes.h"
#include "weapon/follow.h"

namespace game {

using namespace platform;

void camRAy::Reflect(TypeBuilder<camRAy>& t) {
    t.field("simpleAim", &camRAy::simpleAim)
        .field("showDistance", &camRAy::showDistance)
        .field("BodyDetectiontext", &camRAy::BodyDetectiontext)
        .field("shoot", &camRAy::shoot);
}

namespace {
// Returns null for a tag it does not know, in which case Update leaves the zone label as it was.
const char* ZoneWord(const std::string& tag) {
    if (tag == "Head") return "HEAD";
    if (tag == "Brain") return "BRAIN";
    if (tag == "Heart") return "HEART";
    if (tag == "Lungs") return "LUNGS";
    if (tag == "Body") return "BODY";
    return nullptr;
}
}  // namespace

void camRAy::SetIndicatorAnimator(bool on) {
    if (!simpleAim) return;
    if (auto* a = simpleAim->GetComponent<Animator>()) a->SetEnabled(on);
}

void camRAy::Update() { Aim(transform()->position(), transform()->forward()); }

void camRAy::Aim(Vector3 origin, Vector3 dir) {
    RayHit hit;
    const bool struck = Physics::Raycast(origin, dir, hit, 2000.f, kShotLayerMask) && hit.gameObject;
    // Scenery answers a bullet too (an impact sound), but a tree is no target: green there would
    // make the shot a follow shot into the wood.
    const bool target = struck && hit.gameObject->GetComponent<AS_BulletHiter>() && !hit.gameObject->GetComponent<Hit_Normal>();
    if (target) {
        // Nearest first, so the last entry of the reversed list is the zone under the crosshair.
        auto all = Physics::RaycastAll(origin, dir, 2000.f, kAllLayers);
        if (!all.empty() && all.front().gameObject && BodyDetectiontext) {
            if (const char* word = ZoneWord(all.front().gameObject->tag())) {
                BodyDetectiontext->SetEnabled(true);
                BodyDetectiontext->SetText(word);
            }
        }
        if (simpleAim) simpleAim->color = Color::green();
        SetIndicatorAnimator(true);
        shownZone_ = Ref<GameObject>(hit.gameObject);
        shownLocalPoint_ = hit.gameObject->transform()->InverseTransformPoint(hit.point);
        // A shot already in flight keeps the decision it was fired with.
        Gun* gun = Gun::instance.get();
        if (!gun || !gun->bullet) follow::followChk = true;
        if (showDistance) {
            Vector3 p = hit.rigidbody ? hit.rigidbody->transform()->position() : hit.transform->position();
            showDistance->SetEnabled(true);
            showDistance->SetText(std::to_string(static_cast<long>(std::lround(Distance(p, origin)))) + "M");
        }
        // While a kill line is up it is the one reading on screen: no second zone or distance.
        if (auto* hud = brenk_GamePlay_UI_Handler::instance.get(); hud && hud->killLineShown()) {
            if (showDistance) showDistance->SetEnabled(false);
            if (BodyDetectiontext) BodyDetectiontext->SetEnabled(false);
        }
    } else {
        // Open sky is no target either: an indicator left green from an animal the crosshair has
        // moved off would make the next shot a follow shot into nothing.
        // Started once, not restarted every frame the ray stays off target.
        if (struck && shoot && !shoot->isPlaying()) shoot->Play();
        if (simpleAim) simpleAim->color = Color::red();
        SetIndicatorAnimator(false);
        shownZone_ = {};
        if (showDistance) showDistance->SetEnabled(false);
        if (BodyDetectiontext) BodyDetectiontext->SetEnabled(false);
    }
}

bool camRAy::ShownTarget(Vector3& pointNow) const {
    GameObject* zone = shownZone_.get();
    if (!zone || !zone->activeInHierarchy() || !simpleAim || simpleAim->color != Color::green()) return false;
    pointNow = zone->transform()->TransformPoint(shownLocalPoint_);
    return true;
}

// Adds only a log line; the reaction itself is left to the base preset.
void camRAy::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    spdlog::info("FirstDetected");
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

}  // namespace game
