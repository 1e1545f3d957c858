/*
 * Ties a component's transform and public settings to a CharacterMover that does the actual
 * collision work. Changes are pulled in lazily: Refresh builds or re-enables the mover, and Move
 * pushes edited settings and outside transform changes into it, moves, then writes the result
 * back. The transform's hasChanged flag tells outside moves from the controller's own.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsScene.h"

namespace platform {

CharacterController::~CharacterController() {
    // Untracked first, so the scene does not hold a controller whose mover is already gone.
    if (auto s = scene_.lock()) s->Untrack(this);
    mover_.reset();
}

CharacterMover* CharacterController::mover() {
    // Flushing the scene runs pending refreshes, so a controller just added can get its mover
    // within the same frame.
    if (dirty_)
        if (auto s = scene_.lock()) s->Flush();
    return mover_.get();
}

// The mover lives as long as the component, so a motor can hold on to it; disabling only
// takes its body out of the world.
void CharacterController::Refresh() {
    dirty_ = false;
    auto s = Scene();
    if (!live_) {
        if (mover_) mover_->SetEnabled(false);
        return;
    }
    if (!mover_) {
        CharacterMoverDesc d;
        d.position = transform()->position();
        d.center = center;
        d.radius = radius;
        d.height = height;
        d.stepOffset = stepOffset;
        d.slopeLimit = slopeLimit;
        d.skinWidth = skinWidth;
        d.minMoveDistance = minMoveDistance;
        d.layer = gameObject()->layer();
        d.userId = PhysicsScene::IdOf(*this);
        mover_ = std::make_unique<CharacterMover>(s->world(), d);
        s->Track(this);
    } else {
        mover_->SetEnabled(true);
        // The object may have moved while disabled, so the mover restarts from the transform and
        // not from where it stopped.
        mover_->SetPosition(transform()->position());
    }
    SyncSettings();
    transform()->hasChanged = false;
}

void CharacterController::SyncSettings() {
    if (!mover_) return;
    // Desc() holds the values the mover last took, so only fields that differ are pushed and an
    // unchanged controller costs a few comparisons.
    const CharacterMoverDesc& d = mover_->Desc();
    if (d.center != center || d.radius != radius || d.height != height) mover_->SetCapsule(center, radius, height);
    if (d.stepOffset != stepOffset) mover_->SetStepOffset(stepOffset);
    if (d.slopeLimit != slopeLimit) mover_->SetSlopeLimit(slopeLimit);
    if (d.skinWidth != skinWidth) mover_->SetSkinWidth(skinWidth);
    if (d.minMoveDistance != minMoveDistance) mover_->SetMinMoveDistance(minMoveDistance);
    if (d.layer != gameObject()->layer()) mover_->SetLayer(gameObject()->layer());
}

void CharacterController::SyncFromTransform() {
    if (!mover_ || !live_) return;
    if (transform()->hasChanged) {
        mover_->SetPosition(transform()->position());
        transform()->hasChanged = false;
    }
}

void CharacterController::WriteTransform() {
    transform()->SetPosition(mover_->Position());
    // Writing the position counts as a change; clearing the flag keeps the next Move from reading
    // it back as a teleport.
    transform()->hasChanged = false;
}

uint32_t CharacterController::Move(glm::vec3 delta) {
    // mover() comes first because its flush can change live_ as well as build the mover. A
    // disabled controller keeps its mover, hence the second test.
    if (!mover() || !live_) return kCollidedNone;
    SyncSettings();
    SyncFromTransform();
    uint32_t flags = mover_->Move(delta, Time::deltaTime);
    WriteTransform();
    return flags;
}

}  // namespace platform
