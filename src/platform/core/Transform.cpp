/*
 * Keeps the local position, rotation and scale as the source and derives the world matrix and
 * rotation from them on demand. A setter stores a local value and marks the transform and its
 * descendants dirty; the next world read goes through UpdateWorld, which brings the ancestors up
 * to date first. World setters convert into the parent's space and end in the local ones. A clean
 * transform has only clean ancestors, and that rule lets Invalidate stop early.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {

void Transform::Invalidate() {
    ++changeCount_;
    hasChanged = true;
    if (dirty_) return;  // a dirty transform's descendants are dirty already
    dirty_ = true;
    for (Transform* c : children_) c->Invalidate();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    // Translation * rotation * scale written out: the same numbers as the three products, which
    // only add zeros, at a third of the cost (every moving bone and zone pays it every frame).
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    Matrix4x4 local(Vector4(r[0] * localScale_.x, 0.f), Vector4(r[1] * localScale_.y, 0.f),
                    Vector4(r[2] * localScale_.z, 0.f), Vector4(localPosition_, 1.f));
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        // Chained apart from the matrix so that scale never enters it, and normalized so that
        // rounding errors don't build up down the chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    // Cleared so that Invalidate goes on to the children even when this was dirty already, and
    // sets their hasChanged again.
    dirty_ = false;
    Invalidate();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = glm::normalize(q);
    dirty_ = false;
    Invalidate();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    dirty_ = false;
    Invalidate();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
// Multiplies the scales axis by axis and ignores rotation: 3 under a parent of 2 gives 6. Under a
// rotated, unevenly scaled chain it only approximates what the matrix does.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(Vector3 p) {
    // The local value is relative to the parent: with an unrotated, unscaled parent at x = 10, a
    // world x of 12 is stored as 2.
    SetLocalPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.f)) : p);
}
void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetRotation(q);
    SetPosition(p);
}

Vector3 Transform::TransformPoint(Vector3 p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.f)); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const { return Vector3(worldToLocalMatrix() * Vector4(p, 1.f)); }
Vector3 Transform::TransformVector(Vector3 v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.f)); }

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 e, Space space) {
    Quaternion q = Euler(e);
    // Multiplying on the right turns about the object's own axes; on the left, about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = AngleAxis(degrees, axis);
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    // A point this close gives no usable direction, so the rotation stays as it is.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(LookRotation(d, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a loop
    // Read before the relink: afterwards these would be worked out through the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& ch = parent_->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // The local values now mean another place in the world, so the whole subtree has to be worked
    // out again.
    dirty_ = false;
    Invalidate();
    if (worldPositionStays) {
        SetRotation(wr);
        SetPosition(wp);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.f);
        // Divides the new parent's scale out: a world scale of 6 under a parent of 2 becomes 3. An
        // axis the parent flattens to 0 gets 0 instead of a division by zero.
        SetLocalScale(Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0));
    }
    GameObject* go = gameObject();
    if (go && go->hasHandle() && !go->isTemplate()) Engine::Current()->ApplyActivation(*go);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& ch = parent_->children_;
    return static_cast<int>(std::find(ch.begin(), ch.end(), this) - ch.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& ch = parent_->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
    // Clamped after the removal, so the size no longer counts this transform: with three siblings
    // in all, index 5 becomes 2, the last place. SetAsLastSibling relies on this with its huge
    // index.
    index = std::clamp(index, 0, static_cast<int>(ch.size()));
    ch.insert(ch.begin() + index, this);
}

Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name() != first) continue;
        if (slash == std::string::npos) return c;
        // Names need not be unique: if the first "Body" has no "Head", the loop goes on to the
        // next "Body".
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop has to walk a copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace platform
