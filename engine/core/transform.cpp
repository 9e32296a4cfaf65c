#include "engine/core/transform.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

// Every change takes the next number, so the latest change along a chain of
// parents is simply the largest number on it.
std::uint64_t& LastChangeStamp() {
    static std::uint64_t stamp = 0;
    return stamp;
}

}  // namespace

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() {
    Detach();
    for (Transform* child : children_) {
        child->parent_ = nullptr;
        child->Touched();
    }
}

void Transform::Touched() { changeStamp_ = ++LastChangeStamp(); }

std::uint64_t Transform::LatestChangeStamp() const {
    std::uint64_t latest = 0;
    for (const Transform* node = this; node != nullptr; node = node->parent_) {
        latest = std::max(latest, node->changeStamp_);
    }
    return latest;
}

unsigned Transform::changeCount() const { return static_cast<unsigned>(LatestChangeStamp()); }

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    Touched();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    localRotation_ = rotation;
    Touched();
}

void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    Touched();
}

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    return parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * rotation
                                        : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Kept until this transform or an ancestor changes: the renderer and the
// physics read thousands of resting balls every frame.
Matrix4x4 Transform::localToWorldMatrix() const {
    const std::uint64_t stamp = LatestChangeStamp();
    if (!worldMatrixKept_ || worldMatrixStamp_ != stamp) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        worldMatrix_ = parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
        worldMatrixStamp_ = stamp;
        worldMatrixKept_ = true;
    }
    return worldMatrix_;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return localToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return worldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return localToWorldMatrix().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    switch (relativeTo) {
        case Space::Local:
            SetLocalPosition(localPosition_ + translation);
            return;
        case Space::World:
            SetPosition(position() + translation);
            return;
        case Space::Self:
            SetPosition(position() + TransformDirection(translation));
            return;
    }
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion delta = Quaternion::Euler(eulers);
    switch (relativeTo) {
        case Space::Local:
            SetLocalRotation(delta * localRotation_);
            return;
        case Space::World:
            SetRotation(delta * rotation());
            return;
        case Space::Self:
            SetLocalRotation(localRotation_ * delta);
            return;
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion delta = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + delta * (position() - point));
    SetRotation(delta * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform* Transform::root() const {
    const Transform* node = this;
    while (node->parent_ != nullptr) node = node->parent_;
    return const_cast<Transform*>(node);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent == this || (parent != nullptr && parent->IsChildOf(this))) {
        Debug::LogError("SetParent: '" + gameObject()->name + "' cannot go under '" +
                            parent->gameObject()->name + "', which is itself or below it",
                        this);
        return;
    }
    gameObject()->Reparent(parent, worldPositionStays);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("GetChild(" + std::to_string(index) + ") on '" + gameObject()->name +
                            "', which has " + std::to_string(childCount()) + " children",
                        this);
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject()->name != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return gameObject()->RootSiblingIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        gameObject()->SetRootSiblingIndex(index);
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* node = this; node != nullptr; node = node->parent_) {
        if (node == ancestor) return true;
    }
    return false;
}

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr);
}

void Transform::Attach(Transform* parent, int index) {
    parent_ = parent;
    Touched();
    if (parent == nullptr) return;
    auto& siblings = parent->children_;
    if (index < 0 || index > static_cast<int>(siblings.size()))
        index = static_cast<int>(siblings.size());
    siblings.insert(siblings.begin() + index, this);
}

void Transform::Detach() {
    if (parent_ == nullptr) return;
    // From the back: a hierarchy is torn down last child first.
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
    parent_ = nullptr;
    Touched();
}

}  // namespace engine
