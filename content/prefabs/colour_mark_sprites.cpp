#include "content/prefabs/colour_mark_sprites.h"

#include <cmath>
#include <functional>

#include "engine/render/sprite.h"
#include "engine/ui/sprite_factory.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kSize = 96;

// A shape as "inside" over the picture's 0..1 square, centred on (0, 0).
std::shared_ptr<Sprite> Shape(const std::function<bool(float, float)>& inside) {
    return Sprite::Create(SpriteFactory::Rasterize(
        kSize, kSize, [&](Vector2 p) { return inside(p.x - 0.5f, p.y - 0.5f) ? 1.0f : -1.0f; }));
}

float Radius(float x, float y) { return std::sqrt(x * x + y * y); }

std::shared_ptr<Sprite> Make(BallPalette::Mark mark) {
    using Mark = BallPalette::Mark;
    switch (mark) {
        case Mark::Circle:
            return Shape([](float x, float y) { return Radius(x, y) < 0.4f; });
        case Mark::Triangle:
            return Shape([](float x, float y) {
                return y > -0.34f && y < 0.4f - 2.0f * std::abs(x) * 1.0f;
            });
        case Mark::Square:
            return Shape(
                [](float x, float y) { return std::abs(x) < 0.32f && std::abs(y) < 0.32f; });
        case Mark::Diamond:
            return Shape([](float x, float y) { return std::abs(x) + std::abs(y) < 0.42f; });
        case Mark::Ring:
            return Shape([](float x, float y) {
                const float r = Radius(x, y);
                return r < 0.4f && r > 0.24f;
            });
        case Mark::Star:
            return SpriteFactory::Star(kSize);
        case Mark::Cross:
            return Shape([](float x, float y) {
                return (std::abs(x) < 0.1f && std::abs(y) < 0.4f) ||
                       (std::abs(y) < 0.1f && std::abs(x) < 0.4f);
            });
        case Mark::Heart:
            return SpriteFactory::GetIcon(SpriteFactory::Icon::Heart, kSize);
        case Mark::Bar:
            return Shape(
                [](float x, float y) { return std::abs(x) < 0.4f && std::abs(y) < 0.12f; });
        case Mark::Dot:
            return Shape([](float x, float y) { return Radius(x, y) < 0.18f; });
        case Mark::Hollow:
            return Shape([](float x, float y) {
                const float edge = std::max(std::abs(x), std::abs(y));
                return edge < 0.36f && edge > 0.22f;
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
    static const std::shared_ptr<Sprite> made = Shape([](float x, float y) {
        // A bar narrowing to its foot over a round dot, y up.
        const float half = 0.07f + 0.05f * (y + 0.1f) / 0.5f;
        const bool bar = y > -0.1f && y < 0.4f && std::abs(x) < half;
        return bar || Radius(x, y + 0.3f) < 0.09f;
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
