#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace engine {

// A picture (or a plain colour when it has no sprite) filling its rectangle.
//   Simple: the sprite stretched over the rectangle.
//   Sliced: the sprite's border keeps its size and only the middle stretches
//           (rounded panels of any size from one small picture).
//   Filled: a part of the picture, `fillAmount` of it, cut horizontally,
//           vertically or as a pie slice around the centre (a timer ring).
// For Radial360 the slice starts at `fillOrigin` (Origin360: bottom, right,
// top, left) and grows clockwise or not; its angles are measured in the
// rectangle's normalised square, so a quarter always ends on a corner.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin360 { Bottom, Right, Top, Left };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    // Simple and Filled: the picture keeps its proportions, centred.
    bool preserveAspect = false;
    // Sliced: scales the border (a larger value makes corners smaller).
    float pixelsPerUnitMultiplier = 1.0f;

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void PopulateMesh(VertexHelper& vh) const override;
    const Texture2D* mainTexture() const override;
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    // The rectangle, narrowed to the sprite's proportions when asked.
    Rect DrawingRect() const;
    void AddSimple(VertexHelper& vh) const;
    void AddSliced(VertexHelper& vh) const;
    void AddFilled(VertexHelper& vh) const;
    void AddLinearFill(VertexHelper& vh) const;
    void AddRadialFill(VertexHelper& vh) const;
};

}  // namespace engine
