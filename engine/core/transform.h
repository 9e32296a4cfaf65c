#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/space.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// Position, rotation and scale of an object, relative to its parent, and the
// ordered list of its children.
class Transform : public Component {
public:
    Transform() = default;
    // A copy keeps the local placement; Instantiate rebuilds the hierarchy.
    Transform(const Transform& other);
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& angles) { SetLocalRotation(Quaternion::Euler(angles)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& angles) { SetRotation(Quaternion::Euler(angles)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;

    // Moves by `translation` along the axes of `relativeTo`: for `Local` the
    // parent's units apply too (the local position moves by it), for `Self`
    // only the object's turn (its own scale does not stretch the move).
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    // Turns by `eulers` (degrees) about the axes of `relativeTo`.
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // worldPositionStays keeps the world placement (the default); false keeps
    // the local values under the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A name, or a path of names separated by '/', among the descendants.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();
    const std::vector<Transform*>& children() const { return children_; }

    // Moves on at every change of placement of this transform or of one of
    // its ancestors, and when it changes parent (so a body can notice that
    // code moved it). Compare values for equality only.
    unsigned changeCount() const;

private:
    friend class GameObject;
    friend class Runtime;
    void Attach(Transform* parent, int index);
    void Detach();
    void Touched();
    std::uint64_t LatestChangeStamp() const;

    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // The program-wide change number of this transform's last own change.
    std::uint64_t changeStamp_ = 0;
    // localToWorldMatrix as of the latest change number along the chain.
    mutable Matrix4x4 worldMatrix_;
    mutable std::uint64_t worldMatrixStamp_ = 0;
    mutable bool worldMatrixKept_ = false;
};

}  // namespace engine
