#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture2D;

// Something an interface element draws: it fills its rectangle with
// triangles, and (as a raycast target) makes the rectangle catch the pointer.
class Graphic : public Behaviour {
public:
    Graphic() = default;
    Graphic(const Graphic& other) = default;

    Color color = Color::white();
    // Whether the element blocks and receives the pointer.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;

    // Multiplies `color` when drawn; buttons tint their graphic through it.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    // Fills `vh` with this element's triangles in local units.
    virtual void PopulateMesh(VertexHelper& vh) const = 0;
    // The texture the triangles sample; null for plain colour.
    virtual const Texture2D* mainTexture() const { return nullptr; }
    // True where the element catches the pointer; the whole rectangle by
    // default. It may read only the rectangle and its placement: a resting
    // pointer is tested again only when those change.
    virtual bool Raycast(Vector2 screenPoint) const;

    // The size the element would like when laid out (its picture or its
    // text); 0 when it has none.
    virtual float preferredWidth() const { return 0.0f; }
    virtual float preferredHeight() const { return 0.0f; }

private:
    Color tint_ = Color::white();
};

}  // namespace engine
