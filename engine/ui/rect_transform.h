#pragma once

#include <array>
#include <cstdint>

#include "engine/core/transform.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect.h"

namespace engine {

// The placement of an interface element inside its parent's rectangle, with
// the meaning the game was designed around: the anchors are fractions of the
// parent rectangle (equal anchors pin a point, different anchors stretch), the
// pivot is the fraction of this rectangle that sits at anchoredPosition, and
// sizeDelta is what is added to the anchored span. The transform's local
// position is kept derived from these whenever the parent rectangle changes;
// moving the transform directly (a tween on its position) moves
// anchoredPosition with it.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform& other);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    // Lower-left corner relative to the lower-left anchor, and upper-right
    // corner relative to the upper-right anchor.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
    // Keeps anchoredPosition, so the rectangle moves around the new pivot.
    void SetPivot(Vector2 pivot);
    void SetAnchoredPosition(Vector2 position);
    void SetSizeDelta(Vector2 sizeDelta);
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);
    // Makes the rectangle `size` long on one axis without touching anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins the rectangle to one parent edge, `inset` away from it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // This rectangle in its own local units, the pivot at the origin.
    Rect rect() const;
    // Corners in world space (screen pixels under a canvas): lower-left,
    // upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(Vector3* fourCorners) const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // Axis-aligned bounds of the world corners.
    Rect worldRect() const;

    // Whether a screen point falls inside the rectangle (rotation and scale
    // included), and where it lands in local units.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;

    // Brings the local position up to date with the parent rectangle; the
    // canvas does this for the whole tree before drawing and hit testing.
    void UpdateLayout() const;
    // Moves on whenever any element's anchors, pivot or size change.
    static std::uint64_t geometryRevision();
    // Moves on whenever layout writes anything: a new placement, or a local
    // position re-derived from the anchors. A layout pass that leaves it
    // alone changed nothing.
    static std::uint64_t layoutWrites();

private:
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // Reads a position written straight onto the transform into
    // anchoredPosition.
    void AdoptExternalMove() const;
    void WriteLocalPosition(const Rect& parentRect) const;
    // A change of this rectangle moves every descendant laid out inside it:
    // their placement is read before the change and re-applied after it.
    void CaptureSubtree() const;
    void SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                      Vector2 sizeDelta);
    void LayoutSubtree() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // What the local position was last derived from and what was written.
    mutable Vector2 anchoredPosition_;
    mutable const Transform* layoutParent_ = nullptr;
    mutable Rect layoutParentRect_;
    mutable Vector2 writtenLocal_;
    mutable bool laidOut_ = false;
    // rect() as last worked out: it only changes with the geometry of this
    // element or one above it, or with the hierarchy, and hit testing and
    // layout read it for every element every frame.
    struct RectCache {
        Rect rect;
        const Transform* parent = nullptr;
        std::uint64_t geometry = 0;
        std::uint64_t reparent = 0;
    };
    mutable RectCache rectCache_;
};

}  // namespace engine
