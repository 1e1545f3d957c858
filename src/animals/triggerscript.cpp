/*
 * Runs a level's scripted reactions when the player enters a volume, picking them by searching the
 * object's name for fixed pieces of text. OnTriggerEnter makes the whole choice, and only the
 * bridge's fall is put off, through Invoke. Reactions chosen by name can repeat on later entries,
 * while the onEnter bindings run on the first one only.
 */
#include "animals/triggerscript.h"

#include <spdlog/spdlog.h>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void triggerscript::Reflect(platform::TypeBuilder<triggerscript>& t) {
    t.field("bridgeAnimator", &triggerscript::bridgeAnimator)
        .field("downPlank", &triggerscript::downPlank)
        .field("upPlank", &triggerscript::upPlank)
        .field("Hitparticle", &triggerscript::Hitparticle)
        .field("Hitparticle1", &triggerscript::Hitparticle1)
        .field("checkpointClip", &triggerscript::checkpointClip)
        .field("coinAudio", &triggerscript::coinAudio)
        .field("fireOpeners", &triggerscript::fireOpeners)
        .field("rotatingPlane", &triggerscript::rotatingPlane)
        .field("mainCamera", &triggerscript::mainCamera)
        .field("onEnter", &triggerscript::onEnter)
        .method("bridgeRigidBody1", &triggerscript::bridgeRigidBody1);
}

// An unset reference or a missing Animator is passed over, so a volume needs only the fields its
// own name calls for.
void triggerscript::EnableAnimatorAbove(platform::GameObject* from) {
    if (!from) return;
    if (auto* a = from->GetComponentInParent<platform::Animator>()) a->SetEnabled(true);
}

namespace {
void Show(const platform::Ref<platform::GameObject>& o) {
    if (platform::GameObject* g = o.get()) g->SetActive(true);
}
}  // namespace

void triggerscript::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    const std::string& name = gameObject()->name();
    // Case-sensitive match anywhere in the name: "Circle (3)" counts as "Circle", "circle" does
    // not. Renaming the object therefore changes what it does.
    auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
    // Each test stands on its own: a name may ask for several actions.
    if (has("default")) {
        if (auto* a = coinAudio.get()) a->Play();
        Show(Hitparticle);
        // Switching the object off does not leave this function: the remaining name tests and the
        // onEnter bindings still run for this entry.
        gameObject()->SetActive(false);
    }
    if (has("Circle")) {
        if (auto* a = checkpointClip.get()) a->Play();
        Show(Hitparticle1);
        gameObject()->SetActive(false);
    }
    if (has("bridge_stick-triiger")) Invoke("bridgeRigidBody1", kBridgeDelay);
    if (has("bridgeAnimator")) EnableAnimatorAbove(bridgeAnimator.get());
    if (has("GoDownPlank")) EnableAnimatorAbove(downPlank.get());
    // Starts both planks, whereas "GoDownPlank" starts only the one in downPlank.
    if (has("GoUpPlank")) {
        EnableAnimatorAbove(downPlank.get());
        EnableAnimatorAbove(upPlank.get());
    }
    if (has("OffsetTrue") || has("OffsetFalse")) gameObject()->SetActive(false);
    if (has("WaterColorQuad")) spdlog::info("Hahahaha");
    if (has("fireopener"))
        for (const auto& f : fireOpeners) Show(f);
    // Once only: walking back through a ring must not end a second objective.
    if (!entered_) {
        // Set before the bindings are called, so an entry that arrives while they run cannot start
        // the list again.
        entered_ = true;
        for (const auto& b : onEnter) platform::InvokeBinding(b, {}, "trigger \"" + name + "\"");
    }
}

// Both flags are needed for the part to fall, since gravity does not move a kinematic body.
// Repeated calls just set the same values.
void triggerscript::bridgeRigidBody1() {
    if (auto* rb = GetComponentInParent<platform::Rigidbody>()) {
        rb->useGravity = true;
        rb->isKinematic = false;
    }
}

}  // namespace game
