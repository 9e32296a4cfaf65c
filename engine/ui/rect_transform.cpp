#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Moves on at every change of any element's anchors, pivot or size.
std::uint64_t& GeometryRevision() {
    static std::uint64_t revision = 1;
    return revision;
}

std::uint64_t& LayoutWrites() {
    static std::uint64_t writes = 0;
    return writes;
}

// Vector2's == allows for rounding; a skipped placement must be the same one.
bool Exactly(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

Vector2 XY(const Vector3& v) { return {v.x, v.y}; }

float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      anchoredPosition_(other.anchoredPosition()),
      writtenLocal_(XY(other.localPosition())) {}

Vector2 RectTransform::anchoredPosition() const {
    UpdateLayout();
    return anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

Rect RectTransform::ParentRect() const {
    const auto* parentRect = ComponentCast<RectTransform>::From(parent());
    return parentRect != nullptr ? parentRect->rect() : Rect{};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parentRect.PointAt(anchor);
}

Rect RectTransform::rect() const {
    const std::uint64_t geometry = GeometryRevision();
    const std::uint64_t reparent = GameObject::reparentRevision();
    RectCache& cache = rectCache_;
    if (cache.geometry == geometry && cache.reparent == reparent && cache.parent == parent()) {
        return cache.rect;
    }
    const Vector2 size = Vector2::Scale(ParentRect().size(), anchorMax_ - anchorMin_) + sizeDelta_;
    cache = {
        {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y}, parent(), geometry, reparent};
    return cache.rect;
}

std::uint64_t RectTransform::geometryRevision() { return GeometryRevision(); }

std::uint64_t RectTransform::layoutWrites() { return LayoutWrites(); }

void RectTransform::AdoptExternalMove() const {
    const Vector2 local = XY(localPosition());
    if (local.x == writtenLocal_.x && local.y == writtenLocal_.y) return;
    anchoredPosition_ = local - AnchorReference(ParentRect());
    writtenLocal_ = local;
}

void RectTransform::WriteLocalPosition(const Rect& parentRect) const {
    const Vector2 local = AnchorReference(parentRect) + anchoredPosition_;
    const Vector3 current = localPosition();
    if (current.x != local.x || current.y != local.y) {
        ++LayoutWrites();
        // Layout is a cache of the anchored placement, kept up to date even
        // from const readers.
        const_cast<RectTransform*>(this)->SetLocalPosition({local.x, local.y, current.z});
    }
    writtenLocal_ = local;
    layoutParent_ = parent();
    layoutParentRect_ = parentRect;
    laidOut_ = true;
}

void RectTransform::UpdateLayout() const {
    AdoptExternalMove();
    const Rect parentRect = ParentRect();
    if (!laidOut_ || layoutParent_ != parent() || !SameRect(layoutParentRect_, parentRect)) {
        WriteLocalPosition(parentRect);
    }
}

void RectTransform::CaptureSubtree() const {
    for (const Transform* child : children()) {
        if (const auto* rectChild = ComponentCast<RectTransform>::From(child)) {
            rectChild->UpdateLayout();
            rectChild->CaptureSubtree();
        }
    }
}

void RectTransform::LayoutSubtree() const {
    for (const Transform* child : children()) {
        if (const auto* rectChild = ComponentCast<RectTransform>::From(child)) {
            rectChild->UpdateLayout();
            rectChild->LayoutSubtree();
        }
    }
}

void RectTransform::SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                                 Vector2 anchoredPosition, Vector2 sizeDelta) {
    UpdateLayout();
    // Layout groups place their children on every pass; an unchanged
    // placement leaves the cached rectangles of the whole interface valid.
    if (Exactly(anchorMin, anchorMin_) && Exactly(anchorMax, anchorMax_) &&
        Exactly(pivot, pivot_) && Exactly(anchoredPosition, anchoredPosition_) &&
        Exactly(sizeDelta, sizeDelta_)) {
        return;
    }
    CaptureSubtree();
    ++GeometryRevision();
    ++LayoutWrites();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    WriteLocalPosition(ParentRect());
    LayoutSubtree();
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    SetPlacement(anchor, anchorMax_, pivot_, anchoredPosition(), sizeDelta_);
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    SetPlacement(anchorMin_, anchor, pivot_, anchoredPosition(), sizeDelta_);
}

void RectTransform::SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
    SetPlacement(anchorMin, anchorMax, pivot_, anchoredPosition(), sizeDelta_);
}

void RectTransform::SetPivot(Vector2 pivot) {
    SetPlacement(anchorMin_, anchorMax_, pivot, anchoredPosition(), sizeDelta_);
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    UpdateLayout();
    anchoredPosition_ = position;
    WriteLocalPosition(ParentRect());
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    SetPlacement(anchorMin_, anchorMax_, pivot_, anchoredPosition(), sizeDelta);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 change = offset - offsetMin();
    SetPlacement(anchorMin_, anchorMax_, pivot_,
                 anchoredPosition() + Vector2::Scale(change, Vector2::one() - pivot_),
                 sizeDelta_ - change);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - offsetMax();
    SetPlacement(anchorMin_, anchorMax_, pivot_,
                 anchoredPosition() + Vector2::Scale(change, pivot_), sizeDelta_ + change);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int index = axis == Axis::Horizontal ? 0 : 1;
    Vector2 sizeDelta = sizeDelta_;
    Vector2 parentSize = ParentRect().size();
    Vector2 span = anchorMax_ - anchorMin_;
    AxisOf(sizeDelta, index) = size - AxisOf(parentSize, index) * AxisOf(span, index);
    SetSizeDelta(sizeDelta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool farEdge = edge == Edge::Top || edge == Edge::Right;
    const float anchor = farEdge ? 1.0f : 0.0f;
    Vector2 anchorMin = anchorMin_;
    Vector2 anchorMax = anchorMax_;
    Vector2 sizeDelta = sizeDelta_;
    Vector2 position = anchoredPosition();
    Vector2 pivot = pivot_;
    AxisOf(anchorMin, axis) = anchor;
    AxisOf(anchorMax, axis) = anchor;
    AxisOf(sizeDelta, axis) = size;
    const float pivotOnAxis = AxisOf(pivot, axis);
    AxisOf(position, axis) =
        farEdge ? -inset - size * (1.0f - pivotOnAxis) : inset + size * pivotOnAxis;
    SetPlacement(anchorMin, anchorMax, pivot_, position, sizeDelta);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0.0f}, Vector3{r.xMin(), r.yMax(), 0.0f},
            Vector3{r.xMax(), r.yMax(), 0.0f}, Vector3{r.xMax(), r.yMin(), 0.0f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    UpdateLayout();
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix4x4 toWorld = localToWorldMatrix();
    for (Vector3& corner : corners) corner = toWorld.MultiplyPoint3x4(corner);
    return corners;
}

void RectTransform::GetWorldCorners(Vector3* fourCorners) const {
    if (fourCorners == nullptr) return;
    const std::array<Vector3, 4> corners = GetWorldCorners();
    for (std::size_t i = 0; i < corners.size(); ++i) fourCorners[i] = corners[i];
}

Rect RectTransform::worldRect() const {
    const std::array<Vector3, 4> corners = GetWorldCorners();
    Vector2 min = XY(corners[0]);
    Vector2 max = min;
    for (const Vector3& corner : corners) {
        min = Vector2::Min(min, XY(corner));
        max = Vector2::Max(max, XY(corner));
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    UpdateLayout();
    // The overlay is seen straight on: the pointer is a ray along +z.
    const Vector3 normal = rotation() * Vector3::forward();
    const Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
    const float facing = normal.z;
    if (Mathf::Abs(facing) < 1e-6f) return false;
    const float distance = Vector3::Dot(position() - origin, normal) / facing;
    const Vector3 hit = origin + Vector3::forward() * distance;
    localPoint = XY(InverseTransformPoint(hit));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

}  // namespace engine
