#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/render/sprite.h"

namespace engine {

// Pictures the interface draws with, made in code so the game ships no image
// files. All are white on transparent with anti-aliased edges (so an Image's
// colour tints them), some with grey shading for detail. Results are cached:
// asking twice for the same picture returns the same sprite, so a scene built
// again draws none anew.
//
// Shapes are given by their signed distance to the outline (negative inside),
// which gives each pixel's coverage from one look at its centre: the edge is
// smoothed over one pixel's width.
class SpriteFactory {
public:
    enum class Icon {
        Play,
        Pause,
        Gear,
        Cross,
        Check,
        Arrow,  // pointing right
        Lock,
        Coin,
        Heart,
        MusicNote,
        Speaker,
        PhoneVibrate,
        Replay,       // a round arrow, turning clockwise
        SkipBack,     // a bar and a triangle pointing left: back to the start
        SkipForward,  // two triangles and a bar pointing right: on to the next
        Brush,        // a paint brush, bristles at the lower left
        Power,        // the ring broken at the top with its bar
        FullScreen,   // four corners of a frame, pointing out
    };

    // A rounded rectangle whose corners are the sliced border: use it with
    // Image::Type::Sliced for panels and buttons of any size.
    static std::shared_ptr<Sprite> RoundedRect(int cornerRadius = 32);
    // The same as a frame `thickness` pixels wide.
    static std::shared_ptr<Sprite> RoundedRectFrame(int cornerRadius = 32, int thickness = 6);
    static std::shared_ptr<Sprite> Circle(int diameter = 128);
    // `thickness` is a fraction of the radius.
    static std::shared_ptr<Sprite> Ring(int diameter = 128, float thickness = 0.2f);
    static std::shared_ptr<Sprite> Star(int size = 128, int points = 5, float innerRatio = 0.45f);
    static std::shared_ptr<Sprite> GetIcon(Icon icon, int size = 128);

    // What a shape is at a point: the signed distance to its outline and its
    // grey level (0..1) there.
    struct Ink {
        float distance;
        float grey = 1.0f;
    };

    // A square picture `size` pixels wide of `shape`, called as
    // shape(p, pixel) -> Ink with p a point in 0..1 coordinates (y up) and
    // `pixel` one pixel's width in those units. The distance may be a bound
    // far from the outline, but it must not grow faster than the way from
    // one point to another: blocks of pixels far outside are left clear after
    // one look at their middle.
    template <class Shape>
    static std::shared_ptr<Texture2D> Rasterize(int size, Shape&& shape);

    // How much of a pixel `pixel` wide lies inside an outline `distance` away.
    static float Coverage(float distance, float pixel) {
        return Mathf::Clamp01(0.5f - distance / pixel);
    }
    // The grey of a feature drawn over `under`: `overDistance` is the
    // feature's distance, `outlineDistance` the whole shape's, so a pixel the
    // outline cuts keeps the feature's grey.
    static float Over(float under, float over, float overDistance, float outlineDistance,
                      float pixel);

    // Signed distances (negative inside) to build shapes from.
    static float DiscDistance(Vector2 p, Vector2 centre, float radius);
    // Between the radii `inner` and `outer` around `centre`.
    static float BandDistance(Vector2 p, Vector2 centre, float inner, float outer);
    static float BoxDistance(Vector2 p, Vector2 min, Vector2 max);
    static float RoundedBoxDistance(Vector2 p, Vector2 min, Vector2 max, float radius);
    static float EllipseDistance(Vector2 p, Vector2 centre, Vector2 radii);
    // Within `halfWidth` of the segment a-b (round ends).
    static float CapsuleDistance(Vector2 p, Vector2 a, Vector2 b, float halfWidth);
    static float PolygonDistance(Vector2 p, const std::vector<Vector2>& polygon);
    // Within `halfAngle` of the direction `angle` seen from `apex`.
    static float WedgeDistance(Vector2 p, Vector2 apex, float angle, float halfAngle);

    // How many pictures have been drawn so far in this run (each one once).
    static std::size_t PicturesDrawn();

private:
    static std::shared_ptr<Texture2D> Blank(int& size);
    static void Put(Texture2D& texture, int x, int y, float coverage, float grey);
};

// A block whose middle lies farther outside the outline than its corners
// reach, plus a pixel to spare for the estimated distances, cannot be
// touched by the shape.
template <class Shape>
std::shared_ptr<Texture2D> SpriteFactory::Rasterize(int size, Shape&& shape) {
    constexpr int kBlock = 8;
    std::shared_ptr<Texture2D> texture = Blank(size);
    const float pixel = 1.0f / static_cast<float>(size);
    const float blockReach = 0.5f * kBlock * pixel * 1.4143f + pixel;
    auto centre = [pixel](float x, float y) { return Vector2{x * pixel, y * pixel}; };
    for (int blockY = 0; blockY < size; blockY += kBlock) {
        for (int blockX = 0; blockX < size; blockX += kBlock) {
            const Vector2 middle = centre(blockX + 0.5f * kBlock, blockY + 0.5f * kBlock);
            if (shape(middle, pixel).distance > blockReach) continue;
            for (int y = blockY; y < std::min(blockY + kBlock, size); ++y) {
                for (int x = blockX; x < std::min(blockX + kBlock, size); ++x) {
                    const Ink ink = shape(centre(x + 0.5f, y + 0.5f), pixel);
                    Put(*texture, x, y, Coverage(ink.distance, pixel), ink.grey);
                }
            }
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace engine
