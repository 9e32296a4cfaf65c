#include "content/scenes/screens/fill_item_icons.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "content/prefabs/ball_palette.h"
#include "engine/math/mathf.h"
#include "engine/math/vector3.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_factory.h"

using namespace engine;

namespace {

using Ink = SpriteFactory::Ink;

constexpr int kSize = 192;
// The light comes from the upper left, a little towards the viewer.
const Vector3 kLight = Vector3(-0.45f, 0.6f, 0.66f).normalized();

bool Names(const std::string& shape, const char* word) {
    return shape.find(word) != std::string::npos;
}

float Lambert(Vector3 normal, float ambient) {
    return ambient + (1.0f - ambient) * std::max(0.0f, Vector3::Dot(normal, kLight));
}

template <class Shape>
std::shared_ptr<Sprite> Draw(Shape shape) {
    return Sprite::Create(SpriteFactory::Rasterize(kSize, shape));
}

// A ball lit from the upper left, its rim in shade.
Ink Ball(Vector2 p, float) {
    const Vector2 centre(0.5f, 0.5f);
    constexpr float radius = 0.42f;
    const Vector2 d = (p - centre) / radius;
    const float z = std::sqrt(std::max(0.0f, 1.0f - d.sqrMagnitude()));
    return {SpriteFactory::DiscDistance(p, centre, radius), Lambert(Vector3(d.x, d.y, z), 0.45f)};
}

// A block seen from above a corner: its top bright, its left face in half
// light, its right face in shade.
Ink Block(Vector2 p, float) {
    const Vector2 c(0.5f, 0.5f);
    constexpr float r = 0.4f;
    const float h = r * 0.5f;
    const float w = r * 0.866f;
    const std::vector<Vector2> outline = {{c.x, c.y + r}, {c.x + w, c.y + h}, {c.x + w, c.y - h},
                                          {c.x, c.y - r}, {c.x - w, c.y - h}, {c.x - w, c.y + h}};
    const std::vector<Vector2> top = {
        {c.x, c.y + r}, {c.x + w, c.y + h}, {c.x, c.y}, {c.x - w, c.y + h}};
    const float distance = SpriteFactory::PolygonDistance(p, outline);
    if (SpriteFactory::PolygonDistance(p, top) <= 0.0f) return {distance, 1.0f};
    return {distance, p.x < c.x ? 0.78f : 0.58f};
}

// A capsule lying on a slant, round across its length.
Ink Capsule(Vector2 p, float) {
    const Vector2 a(0.28f, 0.34f), b(0.72f, 0.66f);
    constexpr float half = 0.17f;
    const Vector2 axis = (b - a).normalized();
    const Vector2 across(-axis.y, axis.x);
    const float t = std::clamp(Vector2::Dot(p - a, axis), 0.0f, (b - a).magnitude());
    const Vector2 d = (p - (a + axis * t)) / half;
    const float side = Vector2::Dot(d, across);
    const float along = Vector2::Dot(d, axis);
    const float z = std::sqrt(std::max(0.0f, 1.0f - d.sqrMagnitude()));
    const Vector3 normal = Vector3(across.x, across.y, 0.0f) * side +
                           Vector3(axis.x, axis.y, 0.0f) * along + Vector3(0.0f, 0.0f, z);
    return {SpriteFactory::CapsuleDistance(p, a, b, half), Lambert(normal, 0.45f)};
}

// A cut stone: a flat table on a bright crown over a pavilion that comes to
// a point, its two sides in different light.
Ink Gem(Vector2 p, float) {
    const std::vector<Vector2> outline = {
        {0.10f, 0.62f}, {0.28f, 0.84f}, {0.72f, 0.84f}, {0.90f, 0.62f}, {0.50f, 0.10f}};
    const float distance = SpriteFactory::PolygonDistance(p, outline);
    if (p.y >= 0.62f) {
        const std::vector<Vector2> table = {
            {0.36f, 0.84f}, {0.64f, 0.84f}, {0.58f, 0.70f}, {0.42f, 0.70f}};
        return {distance, SpriteFactory::PolygonDistance(p, table) <= 0.0f ? 1.0f : 0.86f};
    }
    if (std::abs(p.x - 0.5f) < (p.y - 0.10f) * 0.18f) return {distance, 0.9f};
    return {distance, p.x < 0.5f ? 0.74f : 0.56f};
}

// A five-pointed star with a ridge down each point: one side of each ridge
// in the light, the other in shade.
Ink StarShape(Vector2 p, float) {
    const Vector2 c(0.5f, 0.48f);
    constexpr float outer = 0.44f;
    constexpr float inner = 0.19f;
    std::vector<Vector2> outline;
    for (int i = 0; i < 10; ++i) {
        const float angle = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / 5.0f;
        const float radius = i % 2 == 0 ? outer : inner;
        outline.emplace_back(c.x + radius * std::cos(angle), c.y + radius * std::sin(angle));
    }
    const float distance = SpriteFactory::PolygonDistance(p, outline);
    // Which point's sector, and on which side of its ridge.
    const Vector2 d = p - c;
    float angle = std::atan2(d.y, d.x) - Mathf::PI * 0.5f;
    const float sector = 2.0f * Mathf::PI / 5.0f;
    angle -= sector * std::round(angle / sector);
    const float lit = angle > 0.0f ? 1.0f : 0.7f;
    return {distance, lit};
}

// A heart of two round lobes over a point, lit round the upper left lobe.
Ink HeartShape(Vector2 p, float) {
    const Vector2 left(0.34f, 0.60f), right(0.66f, 0.60f);
    constexpr float lobe = 0.2f;
    const std::vector<Vector2> point = {
        {0.155f, 0.54f}, {0.5f, 0.12f}, {0.845f, 0.54f}, {0.5f, 0.66f}};
    const float distance = std::min({SpriteFactory::DiscDistance(p, left, lobe),
                                     SpriteFactory::DiscDistance(p, right, lobe),
                                     SpriteFactory::PolygonDistance(p, point)});
    const float fromLight = (p - Vector2(0.32f, 0.66f)).magnitude();
    return {distance, std::clamp(1.05f - 0.9f * fromLight, 0.5f, 1.0f)};
}

Color Palette(const char* name) {
    const std::optional<BallPalette::Entry> entry = BallPalette::Find(name);
    return entry ? entry->colour : Color::white();
}

}  // namespace

std::shared_ptr<Sprite> FillItemIcons::For(const std::string& shape) {
    // Drawn once each: the scene is built again for every level.
    static const std::shared_ptr<Sprite> ball = Draw(Ball);
    static const std::shared_ptr<Sprite> block = Draw(Block);
    static const std::shared_ptr<Sprite> capsule = Draw(Capsule);
    static const std::shared_ptr<Sprite> gem = Draw(Gem);
    static const std::shared_ptr<Sprite> star = Draw(StarShape);
    static const std::shared_ptr<Sprite> heart = Draw(HeartShape);
    if (Names(shape, "Cube")) return block;
    if (Names(shape, "Pill") || Names(shape, "Capsule")) return capsule;
    if (Names(shape, "Gem")) return gem;
    if (Names(shape, "Star")) return star;
    if (Names(shape, "Heart")) return heart;
    return ball;
}

Color FillItemIcons::TintFor(const std::string& shape) {
    if (Names(shape, "Cube")) return Palette("blue");
    if (Names(shape, "Pill") || Names(shape, "Capsule")) return Palette("orange");
    if (Names(shape, "Gem")) return Palette("teal");
    if (Names(shape, "Star")) return Palette("yellow");
    if (Names(shape, "Heart")) return Palette("pink");
    return Palette("red");
}

std::string FillItemIcons::DisplayName(const std::string& templateName) {
    static const std::string prefix = "Ball_";
    if (templateName.rfind(prefix, 0) == 0) return templateName.substr(prefix.size());
    return templateName;
}

std::shared_ptr<Sprite> FillItemIcons::ShapesMark() {
    static const std::shared_ptr<Sprite> mark = Draw([](Vector2 p, float) {
        const std::vector<Vector2> triangle = {{0.54f, 0.5f}, {0.94f, 0.5f}, {0.74f, 0.88f}};
        return Ink{std::min({SpriteFactory::DiscDistance(p, Vector2(0.28f, 0.68f), 0.2f),
                             SpriteFactory::PolygonDistance(p, triangle),
                             SpriteFactory::RoundedBoxDistance(p, Vector2(0.3f, 0.08f),
                                                               Vector2(0.7f, 0.42f), 0.05f)})};
    });
    return mark;
}
