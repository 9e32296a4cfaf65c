#pragma once

#include <functional>
#include <memory>

#include "engine/math/vector2.h"
#include "engine/render/sprite.h"

namespace engine {

// Pictures the interface draws with, made in code so the game ships no image
// files. All are white on transparent with anti-aliased edges (so an Image's
// colour tints them), some with grey shading for detail. Results are cached:
// asking twice for the same picture returns the same sprite.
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

    // The coverage of each pixel (0..1, 4x4 samples) of a shape given as a
    // grey level (0..1, -1 outside) at points in 0..1 coordinates, y up.
    static std::shared_ptr<Texture2D> Rasterize(int width, int height,
                                                const std::function<float(Vector2)>& shade);
};

}  // namespace engine
