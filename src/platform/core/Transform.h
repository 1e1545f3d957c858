#pragma once

#include <cstdint>
// Position, rotation and scale of a game object, relative to its parent.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vec::forward; }
    Vector3 right() const { return rotation() * Vec::right; }
    Vector3 up() const { return rotation() * Vec::up; }
    void SetForward(Vector3 f) { SetRotation(LookRotation(f)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return glm::inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vec::up);
    void LookAt(const Transform& target, Vector3 worldUp = Vec::up) { LookAt(target.position(), worldUp); }

    Transform* parent() const { return parent_; }
    Transform* root() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return children_.at(i); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }
    // A child by name or a path of names ("Body/Head"), searching this transform's descendants.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& other) const;
    void DetachChildren();

    // Set whenever this transform or an ancestor moved; whoever reads it clears it.
    bool hasChanged = true;

    // Counts every move of any transform (and every layer change), so that a reader can tell in
    // one comparison that nothing has moved since it last looked.
    static uint64_t ChangeCount() { return changeCount_; }
    static void NoteChange() { ++changeCount_; }

private:
    friend class Engine;
    void Invalidate();
    void UpdateWorld() const;

    Vector3 localPosition_{0.f};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    static inline uint64_t changeCount_ = 0;
    mutable bool dirty_ = true;
    mutable Matrix4x4 world_{1.f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
};

}  // namespace platform
