#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// The sprite's part of its texture in texture coordinates.
Rect SpriteUV(const Sprite* sprite) {
    if (sprite == nullptr || sprite->texture == nullptr) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float width = static_cast<float>(sprite->texture->width());
    const float height = static_cast<float>(sprite->texture->height());
    return {sprite->rect.x / width, sprite->rect.y / height, sprite->rect.z / width,
            sprite->rect.w / height};
}

// Sprite pixels per canvas unit (the canvas counts 100 pixels to a unit).
float SpriteScale(const Sprite& sprite, float multiplier) {
    const float scale = sprite.pixelsPerUnit / 100.0f * multiplier;
    return scale > 0.0f ? scale : 1.0f;
}

// Where a ray from the centre of the unit square at `degrees` leaves it.
Vector2 SquareEdgePoint(float degrees) {
    const float radians = degrees * Mathf::Deg2Rad;
    const Vector2 direction{std::cos(radians), std::sin(radians)};
    const float reach = 0.5f / Mathf::Max(Mathf::Abs(direction.x), Mathf::Abs(direction.y));
    return Vector2{0.5f, 0.5f} + direction * reach;
}

// The slice's outline in the unit square: the start edge point, the corners
// swept over, the end edge point.
std::vector<Vector2> RadialOutline(float startDegrees, float sweepDegrees, bool clockwise) {
    static constexpr std::array<float, 4> kCornerDegrees{45.0f, 135.0f, 225.0f, 315.0f};
    constexpr float kSlack = 1e-3f;
    std::vector<std::pair<float, Vector2>> corners;
    for (float corner : kCornerDegrees) {
        const float along = clockwise ? Mathf::Repeat(startDegrees - corner, 360.0f)
                                      : Mathf::Repeat(corner - startDegrees, 360.0f);
        if (along > kSlack && along < sweepDegrees - kSlack) {
            corners.emplace_back(along, SquareEdgePoint(corner));
        }
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vector2> outline{SquareEdgePoint(startDegrees)};
    for (const auto& corner : corners) outline.push_back(corner.second);
    outline.push_back(SquareEdgePoint(startDegrees + (clockwise ? -sweepDegrees : sweepDegrees)));
    return outline;
}

}  // namespace

const Texture2D* Image::mainTexture() const {
    return sprite != nullptr ? sprite->texture.get() : nullptr;
}

float Image::preferredWidth() const {
    return sprite != nullptr ? sprite->rect.z / SpriteScale(*sprite, 1.0f) : 0.0f;
}

float Image::preferredHeight() const {
    return sprite != nullptr ? sprite->rect.w / SpriteScale(*sprite, 1.0f) : 0.0f;
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (sprite == nullptr || rect == nullptr) return;
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta({preferredWidth(), preferredHeight()});
}

Rect Image::DrawingRect() const {
    Rect area = rectTransform()->rect();
    if (!preserveAspect || sprite == nullptr || sprite->rect.z <= 0.0f || sprite->rect.w <= 0.0f ||
        area.height <= 0.0f) {
        return area;
    }
    const float spriteRatio = sprite->rect.z / sprite->rect.w;
    const Vector2 pivot = rectTransform()->pivot();
    if (area.width / area.height > spriteRatio) {
        const float oldWidth = area.width;
        area.width = area.height * spriteRatio;
        area.x += (oldWidth - area.width) * pivot.x;
    } else {
        const float oldHeight = area.height;
        area.height = area.width / spriteRatio;
        area.y += (oldHeight - area.height) * pivot.y;
    }
    return area;
}

void Image::PopulateMesh(VertexHelper& vh) const {
    if (rectTransform() == nullptr) return;
    switch (type) {
        case Type::Simple:
            AddSimple(vh);
            break;
        case Type::Sliced:
            AddSliced(vh);
            break;
        case Type::Filled:
            AddFilled(vh);
            break;
    }
}

void Image::AddSimple(VertexHelper& vh) const {
    const Rect area = DrawingRect();
    const Rect uv = SpriteUV(sprite.get());
    vh.AddQuad(area.min(), area.max(), uv.min(), uv.max(), Color32(color));
}

void Image::AddSliced(VertexHelper& vh) const {
    const bool hasBorder = sprite != nullptr && sprite->texture != nullptr &&
                           (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 ||
                            sprite->border.w > 0);
    if (!hasBorder) {
        AddSimple(vh);
        return;
    }
    const Rect area = rectTransform()->rect();
    const Vector4 pixels = sprite->border;
    Vector4 border = pixels / SpriteScale(*sprite, pixelsPerUnitMultiplier);
    // A rectangle smaller than its borders shrinks them evenly.
    const float across = border.x + border.z;
    if (across > area.width && across > 0.0f) {
        border.x *= area.width / across;
        border.z *= area.width / across;
    }
    const float down = border.y + border.w;
    if (down > area.height && down > 0.0f) {
        border.y *= area.height / down;
        border.w *= area.height / down;
    }
    const Rect uv = SpriteUV(sprite.get());
    const float textureWidth = static_cast<float>(sprite->texture->width());
    const float textureHeight = static_cast<float>(sprite->texture->height());
    const std::array<float, 4> xs{area.xMin(), area.xMin() + border.x, area.xMax() - border.z,
                                  area.xMax()};
    const std::array<float, 4> ys{area.yMin(), area.yMin() + border.y, area.yMax() - border.w,
                                  area.yMax()};
    const std::array<float, 4> us{uv.xMin(), uv.xMin() + pixels.x / textureWidth,
                                  uv.xMax() - pixels.z / textureWidth, uv.xMax()};
    const std::array<float, 4> vs{uv.yMin(), uv.yMin() + pixels.y / textureHeight,
                                  uv.yMax() - pixels.w / textureHeight, uv.yMax()};
    const Color32 tint(color);
    for (std::size_t column = 0; column < 3; ++column) {
        for (std::size_t row = 0; row < 3; ++row) {
            if (!fillCenter && column == 1 && row == 1) continue;
            if (xs[column + 1] - xs[column] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
            vh.AddQuad({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                       {us[column + 1], vs[row + 1]}, tint);
        }
    }
}

void Image::AddFilled(VertexHelper& vh) const {
    if (Mathf::Clamp01(fillAmount) <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        AddRadialFill(vh);
    } else {
        AddLinearFill(vh);
    }
}

void Image::AddLinearFill(VertexHelper& vh) const {
    const float amount = Mathf::Clamp01(fillAmount);
    // The filled span in normalised coordinates along the fill axis.
    const bool fromFarEnd = fillOrigin == 1;
    const float start = fromFarEnd ? 1.0f - amount : 0.0f;
    const float end = fromFarEnd ? 1.0f : amount;
    Vector2 low{0.0f, 0.0f};
    Vector2 high{1.0f, 1.0f};
    if (fillMethod == FillMethod::Horizontal) {
        low.x = start;
        high.x = end;
    } else {
        low.y = start;
        high.y = end;
    }
    const Rect area = DrawingRect();
    const Rect uv = SpriteUV(sprite.get());
    vh.AddQuad(area.PointAt(low), area.PointAt(high), uv.PointAt(low), uv.PointAt(high),
               Color32(color));
}

void Image::AddRadialFill(VertexHelper& vh) const {
    // Origin360 order: bottom, right, top, left.
    static constexpr std::array<float, 4> kStartDegrees{270.0f, 0.0f, 90.0f, 180.0f};
    const float amount = Mathf::Clamp01(fillAmount);
    const float start = kStartDegrees[static_cast<std::size_t>(std::clamp(fillOrigin, 0, 3))];
    const std::vector<Vector2> outline = RadialOutline(start, 360.0f * amount, fillClockwise);

    const Rect area = DrawingRect();
    const Rect uv = SpriteUV(sprite.get());
    const Color32 tint(color);
    const Vector2 centre{0.5f, 0.5f};
    const int centreIndex = vh.currentVertCount();
    vh.AddVert(area.PointAt(centre), tint, uv.PointAt(centre));
    for (const Vector2& point : outline) vh.AddVert(area.PointAt(point), tint, uv.PointAt(point));
    for (int i = 1; i < static_cast<int>(outline.size()); ++i) {
        // Counter-clockwise triangles whichever way the slice grows.
        if (fillClockwise) {
            vh.AddTriangle(centreIndex, centreIndex + i + 1, centreIndex + i);
        } else {
            vh.AddTriangle(centreIndex, centreIndex + i, centreIndex + i + 1);
        }
    }
}

}  // namespace engine
