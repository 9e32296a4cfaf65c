#include "content/prefabs/colour_mark_sprites.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"
#include "engine/ui/sprite_factory.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kSize = 96;

// A shape as its signed distance (negative inside) over the picture's 0..1
// square, centred on (0, 0).
template <class Distance>
std::shared_ptr<Sprite> Shape(Distance distance) {
    return Sprite::Create(SpriteFactory::Rasterize(kSize, [distance](Vector2 p, float) {
        return SpriteFactory::Ink{distance(p.x - 0.5f, p.y - 0.5f)};
    }));
}

float Radius(float x, float y) { return std::sqrt(x * x + y * y); }

// A box `halfX` by `halfY` around the centre.
float Box(float x, float y, float halfX, float halfY) {
    return SpriteFactory::BoxDistance({x, y}, {-halfX, -halfY}, {halfX, halfY});
}

std::shared_ptr<Sprite> Make(BallPalette::Mark mark) {
    using Mark = BallPalette::Mark;
    switch (mark) {
        case Mark::Circle:
            return Shape([](float x, float y) { return Radius(x, y) - 0.4f; });
        case Mark::Triangle:
            return Shape([](float x, float y) {
                // The slanted sides fall two for one.
                return std::max(-0.34f - y, (y - 0.4f + 2.0f * std::abs(x)) / std::sqrt(5.0f));
            });
        case Mark::Square:
            return Shape([](float x, float y) { return Box(x, y, 0.32f, 0.32f); });
        case Mark::Diamond:
            return Shape([](float x, float y) {
                return (std::abs(x) + std::abs(y) - 0.42f) / std::sqrt(2.0f);
            });
        case Mark::Ring:
            return Shape([](float x, float y) { return std::abs(Radius(x, y) - 0.32f) - 0.08f; });
        case Mark::Star:
            return SpriteFactory::Star(kSize);
        case Mark::Cross:
            return Shape([](float x, float y) {
                return std::min(Box(x, y, 0.1f, 0.4f), Box(x, y, 0.4f, 0.1f));
            });
        case Mark::Heart:
            return SpriteFactory::GetIcon(SpriteFactory::Icon::Heart, kSize);
        case Mark::Bar:
            return Shape([](float x, float y) { return Box(x, y, 0.4f, 0.12f); });
        case Mark::Dot:
            return Shape([](float x, float y) { return Radius(x, y) - 0.18f; });
        case Mark::Hollow:
            return Shape([](float x, float y) {
                return std::max(Box(x, y, 0.36f, 0.36f), -Box(x, y, 0.22f, 0.22f));
            });
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<Sprite> ColourMarkSprites::For(BallPalette::Mark mark) {
    // One sprite per mark for the whole run, as the sprite factory caches its own.
    static std::shared_ptr<Sprite> made[static_cast<int>(BallPalette::Mark::Hollow) + 1];
    std::shared_ptr<Sprite>& sprite = made[static_cast<int>(mark)];
    if (!sprite) sprite = Make(mark);
    return sprite;
}

std::shared_ptr<Sprite> ColourMarkSprites::Exclamation() {
    // A bar narrowing to its foot over a round dot, y up.
    static const std::vector<Vector2> bar{
        {-0.07f, -0.1f}, {0.07f, -0.1f}, {0.12f, 0.4f}, {-0.12f, 0.4f}};
    static const std::shared_ptr<Sprite> made = Shape([](float x, float y) {
        return std::min(SpriteFactory::PolygonDistance({x, y}, bar), Radius(x, y + 0.3f) - 0.09f);
    });
    return made;
}

std::vector<ColourMarks::Mark> ColourMarkSprites::Palette() {
    std::vector<ColourMarks::Mark> marks;
    for (const BallPalette::Entry& entry : BallPalette::Entries()) {
        marks.push_back({entry.colour, For(entry.mark)});
    }
    return marks;
}
