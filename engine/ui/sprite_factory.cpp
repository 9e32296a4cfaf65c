#include "engine/ui/sprite_factory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace engine {

namespace {

using Ink = SpriteFactory::Ink;
constexpr Vector2 kCentre{0.5f, 0.5f};

std::size_t& PicturesDrawnCount() {
    static std::size_t count = 0;
    return count;
}

std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    return cache;
}

template <class Make>
std::shared_ptr<Sprite> Cached(const std::string& key, Make&& make) {
    auto& cache = Cache();
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    std::shared_ptr<Sprite> sprite = make();
    sprite->texture->name = key;
    cache[key] = sprite;
    return sprite;
}

// Shapes combine as the nearer or farther of their distances.
float Union(float a, float b) { return std::min(a, b); }
float Intersect(float a, float b) { return std::max(a, b); }
float Subtract(float from, float cut) { return std::max(from, -cut); }

float Disc(Vector2 p, Vector2 centre, float radius) {
    return SpriteFactory::DiscDistance(p, centre, radius);
}
float Band(Vector2 p, Vector2 centre, float inner, float outer) {
    return SpriteFactory::BandDistance(p, centre, inner, outer);
}
float Box(Vector2 p, Vector2 min, Vector2 max) { return SpriteFactory::BoxDistance(p, min, max); }
float RoundedBox(Vector2 p, Vector2 min, Vector2 max, float radius) {
    return SpriteFactory::RoundedBoxDistance(p, min, max, radius);
}
float Capsule(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    return SpriteFactory::CapsuleDistance(p, a, b, halfWidth);
}
float Polygon(Vector2 p, const std::vector<Vector2>& polygon) {
    return SpriteFactory::PolygonDistance(p, polygon);
}
float Wedge(Vector2 p, Vector2 apex, float angle, float halfAngle) {
    return SpriteFactory::WedgeDistance(p, apex, angle, halfAngle);
}

// The angle from `direction` to `angle`, in -PI..PI.
float AngleFrom(float angle, float direction) {
    return std::remainder(angle - direction, 2.0f * Mathf::PI);
}

std::vector<Vector2> StarPolygon(Vector2 centre, float outer, float inner, int points) {
    std::vector<Vector2> polygon;
    for (int i = 0; i < points * 2; ++i) {
        const float radius = i % 2 == 0 ? outer : inner;
        const float angle = Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / points;
        polygon.push_back(centre + Vector2{std::cos(angle), std::sin(angle)} * radius);
    }
    return polygon;
}

Ink Solid(float distance) { return Ink{distance}; }

Ink PlayShape(Vector2 p, float) {
    static const std::vector<Vector2> triangle{{0.3f, 0.18f}, {0.3f, 0.82f}, {0.84f, 0.5f}};
    return Solid(Polygon(p, triangle));
}

Ink PauseShape(Vector2 p, float) {
    return Solid(Union(RoundedBox(p, {0.25f, 0.18f}, {0.42f, 0.82f}, 0.04f),
                       RoundedBox(p, {0.58f, 0.18f}, {0.75f, 0.82f}, 0.04f)));
}

Ink GearShape(Vector2 p, float) {
    constexpr int kTeeth = 8;
    constexpr float kToothPitch = 2.0f * Mathf::PI / kTeeth;
    // A tooth stands where cos(angle * kTeeth) > 0.25.
    static const float toothHalfAngle = std::acos(0.25f) / kTeeth;
    const Vector2 offset = p - kCentre;
    const float radius = offset.magnitude();
    const float angle = std::atan2(offset.y, offset.x);
    const float fromTooth = std::fabs(angle - kToothPitch * std::round(angle / kToothPitch));
    const float tooth = radius * std::sin(fromTooth - toothHalfAngle);
    const float rim = Union(Disc(p, kCentre, 0.35f), Intersect(Disc(p, kCentre, 0.45f), tooth));
    return Solid(Subtract(rim, Disc(p, kCentre, 0.13f)));
}

Ink CrossShape(Vector2 p, float) {
    return Solid(Union(Capsule(p, {0.24f, 0.24f}, {0.76f, 0.76f}, 0.085f),
                       Capsule(p, {0.24f, 0.76f}, {0.76f, 0.24f}, 0.085f)));
}

Ink CheckShape(Vector2 p, float) {
    return Solid(Union(Capsule(p, {0.2f, 0.5f}, {0.42f, 0.28f}, 0.08f),
                       Capsule(p, {0.42f, 0.28f}, {0.82f, 0.72f}, 0.08f)));
}

Ink ArrowShape(Vector2 p, float) {
    static const std::vector<Vector2> head{{0.5f, 0.2f}, {0.5f, 0.8f}, {0.86f, 0.5f}};
    return Solid(Union(Box(p, {0.16f, 0.42f}, {0.55f, 0.58f}), Polygon(p, head)));
}

Ink LockShape(Vector2 p, float) {
    const float body = RoundedBox(p, {0.2f, 0.1f}, {0.8f, 0.56f}, 0.06f);
    const float shackle = Intersect(Band(p, {0.5f, 0.6f}, 0.15f, 0.23f), 0.5f - p.y);
    const float keyhole =
        Union(Disc(p, {0.5f, 0.37f}, 0.065f), Box(p, {0.475f, 0.2f}, {0.525f, 0.36f}));
    return Solid(Union(Subtract(body, keyhole), shackle));
}

Ink CoinShape(Vector2 p, float pixel) {
    static const std::vector<Vector2> star = StarPolygon(kCentre, 0.2f, 0.09f, 5);
    const float radius = (p - kCentre).magnitude();
    const float outline = radius - 0.46f;
    float grey = SpriteFactory::Over(1.0f, 0.7f, Polygon(p, star), outline, pixel);
    grey = SpriteFactory::Over(grey, 0.65f, 0.345f - radius, outline, pixel);  // the groove
    grey = SpriteFactory::Over(grey, 0.8f, 0.38f - radius, outline, pixel);    // the rim
    return Ink{outline, grey};
}

// The curve (x^2 + y^2 - 1)^3 = x^2 y^3, its distance told from the curve's
// value over its slope (the slope vanishes only at the dip between the lobes).
Ink HeartShape(Vector2 p, float) {
    constexpr float kScale = 2.6f;
    const float x = (p.x - 0.5f) * kScale;
    const float y = (p.y - 0.46f) * kScale;
    const float a = x * x + y * y - 1.0f;
    const float value = a * a * a - x * x * y * y * y;
    const Vector2 slope{6.0f * x * a * a - 2.0f * x * y * y * y,
                        6.0f * y * a * a - 3.0f * x * x * y * y};
    return Solid(value / (std::max(slope.magnitude(), 1e-3f) * kScale));
}

Ink MusicNoteShape(Vector2 p, float) {
    static const std::vector<Vector2> beam{
        {0.39f, 0.7f}, {0.84f, 0.8f}, {0.84f, 0.9f}, {0.39f, 0.8f}};
    const float heads = Union(SpriteFactory::EllipseDistance(p, {0.3f, 0.24f}, {0.11f, 0.08f}),
                              SpriteFactory::EllipseDistance(p, {0.75f, 0.34f}, {0.11f, 0.08f}));
    const float stems =
        Union(Box(p, {0.36f, 0.24f}, {0.41f, 0.8f}), Box(p, {0.81f, 0.34f}, {0.86f, 0.9f}));
    return Solid(Union(Union(heads, stems), Polygon(p, beam)));
}

Ink SpeakerShape(Vector2 p, float) {
    static const std::vector<Vector2> cone{
        {0.3f, 0.38f}, {0.52f, 0.18f}, {0.52f, 0.82f}, {0.3f, 0.62f}};
    const float body = Union(Box(p, {0.14f, 0.38f}, {0.32f, 0.62f}), Polygon(p, cone));
    const Vector2 source{0.52f, 0.5f};
    const float waves = Union(Band(p, source, 0.13f, 0.18f), Band(p, source, 0.25f, 0.3f));
    return Solid(Union(body, Intersect(waves, Wedge(p, source, 0.0f, 0.8f))));
}

Ink PhoneVibrateShape(Vector2 p, float) {
    const float phone = Subtract(RoundedBox(p, {0.35f, 0.12f}, {0.65f, 0.88f}, 0.05f),
                                 Box(p, {0.39f, 0.24f}, {0.61f, 0.78f}));
    float shape = phone;
    for (float side : {-1.0f, 1.0f}) {
        const float nearX = 0.5f + side * 0.24f;
        const float farX = 0.5f + side * 0.35f;
        shape = Union(shape, Capsule(p, {nearX, 0.36f}, {nearX, 0.64f}, 0.025f));
        shape = Union(shape, Capsule(p, {farX, 0.42f}, {farX, 0.58f}, 0.025f));
    }
    return Solid(shape);
}

Ink ReplayShape(Vector2 p, float) {
    // The ring opens at the top right, where the arrowhead points on round.
    static const std::vector<Vector2> head{{0.56f, 0.92f}, {0.56f, 0.6f}, {0.8f, 0.76f}};
    const float ring = Subtract(Band(p, kCentre, 0.2f, 0.32f), Wedge(p, kCentre, 1.05f, 0.5f));
    return Solid(Union(ring, Polygon(p, head)));
}

Ink SkipBackShape(Vector2 p, float) {
    static const std::vector<Vector2> triangle{{0.8f, 0.2f}, {0.8f, 0.8f}, {0.34f, 0.5f}};
    return Solid(Union(RoundedBox(p, {0.2f, 0.2f}, {0.32f, 0.8f}, 0.04f), Polygon(p, triangle)));
}

Ink SkipForwardShape(Vector2 p, float) {
    static const std::vector<Vector2> first{{0.14f, 0.22f}, {0.14f, 0.78f}, {0.46f, 0.5f}};
    static const std::vector<Vector2> second{{0.44f, 0.22f}, {0.44f, 0.78f}, {0.76f, 0.5f}};
    return Solid(Union(Union(Polygon(p, first), Polygon(p, second)),
                       RoundedBox(p, {0.76f, 0.22f}, {0.87f, 0.78f}, 0.04f)));
}

Ink BrushShape(Vector2 p, float pixel) {
    static const std::vector<Vector2> tip{{0.2f, 0.36f}, {0.36f, 0.2f}, {0.1f, 0.1f}};
    const float handle = Capsule(p, {0.84f, 0.84f}, {0.56f, 0.56f}, 0.06f);
    const float ferrule = Capsule(p, {0.56f, 0.56f}, {0.46f, 0.46f}, 0.1f);
    // The bristles swell from the ferrule and end in a point.
    const float bristles = Union(Capsule(p, {0.42f, 0.42f}, {0.3f, 0.3f}, 0.12f), Polygon(p, tip));
    const float outline = Union(Union(handle, ferrule), bristles);
    return Ink{outline,
               SpriteFactory::Over(1.0f, 0.75f, Subtract(ferrule, handle), outline, pixel)};
}

Ink PowerShape(Vector2 p, float) {
    const float ring =
        Subtract(Band(p, kCentre, 0.24f, 0.34f), Wedge(p, kCentre, Mathf::PI * 0.5f, 0.6f));
    return Solid(Union(ring, Capsule(p, {0.5f, 0.48f}, {0.5f, 0.84f}, 0.055f)));
}

// Each corner an L of two strokes, its bend at the corner.
Ink FullScreenShape(Vector2 p, float) {
    constexpr float kNear = 0.18f, kFar = 0.82f, kArm = 0.22f, kStroke = 0.06f;
    float shape = 1e9f;
    for (const float x : {kNear, kFar}) {
        for (const float y : {kNear, kFar}) {
            const float inX = x < 0.5f ? kArm : -kArm;
            const float inY = y < 0.5f ? kArm : -kArm;
            shape = Union(shape, Capsule(p, {x, y}, {x + inX, y}, kStroke));
            shape = Union(shape, Capsule(p, {x, y}, {x, y + inY}, kStroke));
        }
    }
    return Solid(shape);
}

std::shared_ptr<Texture2D> DrawIcon(SpriteFactory::Icon icon, int size) {
    using Icon = SpriteFactory::Icon;
    switch (icon) {
        case Icon::Play:
            return SpriteFactory::Rasterize(size, PlayShape);
        case Icon::Pause:
            return SpriteFactory::Rasterize(size, PauseShape);
        case Icon::Gear:
            return SpriteFactory::Rasterize(size, GearShape);
        case Icon::Cross:
            return SpriteFactory::Rasterize(size, CrossShape);
        case Icon::Check:
            return SpriteFactory::Rasterize(size, CheckShape);
        case Icon::Arrow:
            return SpriteFactory::Rasterize(size, ArrowShape);
        case Icon::Lock:
            return SpriteFactory::Rasterize(size, LockShape);
        case Icon::Coin:
            return SpriteFactory::Rasterize(size, CoinShape);
        case Icon::Heart:
            return SpriteFactory::Rasterize(size, HeartShape);
        case Icon::MusicNote:
            return SpriteFactory::Rasterize(size, MusicNoteShape);
        case Icon::Speaker:
            return SpriteFactory::Rasterize(size, SpeakerShape);
        case Icon::PhoneVibrate:
            return SpriteFactory::Rasterize(size, PhoneVibrateShape);
        case Icon::Replay:
            return SpriteFactory::Rasterize(size, ReplayShape);
        case Icon::SkipBack:
            return SpriteFactory::Rasterize(size, SkipBackShape);
        case Icon::SkipForward:
            return SpriteFactory::Rasterize(size, SkipForwardShape);
        case Icon::Brush:
            return SpriteFactory::Rasterize(size, BrushShape);
        case Icon::Power:
            return SpriteFactory::Rasterize(size, PowerShape);
        case Icon::FullScreen:
            return SpriteFactory::Rasterize(size, FullScreenShape);
    }
    return SpriteFactory::Rasterize(size, [](Vector2, float) { return Solid(1.0f); });
}

int ClampSize(int size) { return std::clamp(size, 4, 1024); }

}  // namespace

std::shared_ptr<Texture2D> SpriteFactory::Blank(int& size) {
    size = ClampSize(size);
    ++PicturesDrawnCount();
    return std::make_shared<Texture2D>(size, size, Color32{255, 255, 255, 0});
}

void SpriteFactory::Put(Texture2D& texture, int x, int y, float coverage, float grey) {
    if (coverage <= 0.0f) return;
    // Both are in 0..1, so adding a half and cutting rounds to the nearest level.
    const auto level = static_cast<std::uint8_t>(255.0f * Mathf::Clamp01(grey) + 0.5f);
    const auto alpha = static_cast<std::uint8_t>(255.0f * coverage + 0.5f);
    texture.mutablePixels()[static_cast<std::size_t>(y) * texture.width() + x] =
        Color32{level, level, level, alpha};
}

std::size_t SpriteFactory::PicturesDrawn() { return PicturesDrawnCount(); }

float SpriteFactory::Over(float under, float over, float overDistance, float outlineDistance,
                          float pixel) {
    const float outline = Coverage(outlineDistance, pixel);
    if (outline <= 0.0f) return under;
    return Mathf::Lerp(under, over, Coverage(overDistance, pixel) / outline);
}

float SpriteFactory::DiscDistance(Vector2 p, Vector2 centre, float radius) {
    return (p - centre).magnitude() - radius;
}

float SpriteFactory::BandDistance(Vector2 p, Vector2 centre, float inner, float outer) {
    return std::fabs((p - centre).magnitude() - 0.5f * (inner + outer)) - 0.5f * (outer - inner);
}

float SpriteFactory::BoxDistance(Vector2 p, Vector2 min, Vector2 max) {
    return RoundedBoxDistance(p, min, max, 0.0f);
}

float SpriteFactory::RoundedBoxDistance(Vector2 p, Vector2 min, Vector2 max, float radius) {
    const Vector2 centre = (min + max) * 0.5f;
    const Vector2 half = (max - min) * 0.5f;
    const Vector2 q{std::fabs(p.x - centre.x) - (half.x - radius),
                    std::fabs(p.y - centre.y) - (half.y - radius)};
    const Vector2 beyond = Vector2::Max(q, Vector2{0.0f, 0.0f});
    return beyond.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Near enough the outline and of the right sign everywhere, which is all
// coverage needs.
float SpriteFactory::EllipseDistance(Vector2 p, Vector2 centre, Vector2 radii) {
    const Vector2 q = p - centre;
    const float k0 = Vector2{q.x / radii.x, q.y / radii.y}.magnitude();
    const float k1 = Vector2{q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)}.magnitude();
    if (k1 <= 0.0f) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
}

float SpriteFactory::CapsuleDistance(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 ab = b - a;
    const float t = Mathf::Clamp01(Vector2::Dot(p - a, ab) / ab.sqrMagnitude());
    return (p - (a + ab * t)).magnitude() - halfWidth;
}

float SpriteFactory::PolygonDistance(Vector2 p, const std::vector<Vector2>& polygon) {
    if (polygon.size() < 3) return 1.0f;
    float nearest = (p - polygon[0]).sqrMagnitude();
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[j];
        const Vector2 edge = b - a;
        const float t = Mathf::Clamp01(Vector2::Dot(p - a, edge) / edge.sqrMagnitude());
        nearest = std::min(nearest, (p - (a + edge * t)).sqrMagnitude());
        if ((a.y > p.y) != (b.y > p.y) && p.x < edge.x * (p.y - a.y) / edge.y + a.x) {
            inside = !inside;
        }
    }
    const float distance = std::sqrt(nearest);
    return inside ? -distance : distance;
}

float SpriteFactory::WedgeDistance(Vector2 p, Vector2 apex, float angle, float halfAngle) {
    const Vector2 q = p - apex;
    const float radius = q.magnitude();
    const float beyond = std::fabs(AngleFrom(std::atan2(q.y, q.x), angle)) - halfAngle;
    // Past a right angle from the nearer side the apex itself is nearest.
    return radius * std::sin(Mathf::Clamp(beyond, -Mathf::PI * 0.5f, Mathf::PI * 0.5f));
}

std::shared_ptr<Sprite> SpriteFactory::RoundedRect(int cornerRadius) {
    cornerRadius = std::clamp(cornerRadius, 1, 256);
    return Cached("rounded-rect-" + std::to_string(cornerRadius), [cornerRadius] {
        // Corners plus a two-pixel middle that stretches.
        const int size = cornerRadius * 2 + 2;
        const float radius = static_cast<float>(cornerRadius) / size;
        auto texture = Rasterize(size, [radius](Vector2 p, float) {
            return Solid(RoundedBox(p, {0.0f, 0.0f}, {1.0f, 1.0f}, radius));
        });
        const float border = static_cast<float>(cornerRadius);
        return Sprite::Create(texture, Vector4{border, border, border, border});
    });
}

std::shared_ptr<Sprite> SpriteFactory::RoundedRectFrame(int cornerRadius, int thickness) {
    cornerRadius = std::clamp(cornerRadius, 1, 256);
    thickness = std::clamp(thickness, 1, cornerRadius);
    return Cached(
        "rounded-frame-" + std::to_string(cornerRadius) + "-" + std::to_string(thickness),
        [cornerRadius, thickness] {
            const int size = cornerRadius * 2 + 2;
            const float radius = static_cast<float>(cornerRadius) / size;
            const float inset = static_cast<float>(thickness) / size;
            auto texture = Rasterize(size, [radius, inset](Vector2 p, float) {
                return Solid(Subtract(RoundedBox(p, {0.0f, 0.0f}, {1.0f, 1.0f}, radius),
                                      RoundedBox(p, {inset, inset}, {1.0f - inset, 1.0f - inset},
                                                 Mathf::Max(radius - inset, 0.0f))));
            });
            const float border = static_cast<float>(cornerRadius);
            return Sprite::Create(texture, Vector4{border, border, border, border});
        });
}

std::shared_ptr<Sprite> SpriteFactory::Circle(int diameter) {
    diameter = ClampSize(diameter);
    return Cached("circle-" + std::to_string(diameter), [diameter] {
        return Sprite::Create(
            Rasterize(diameter, [](Vector2 p, float) { return Solid(Disc(p, kCentre, 0.5f)); }));
    });
}

std::shared_ptr<Sprite> SpriteFactory::Ring(int diameter, float thickness) {
    diameter = ClampSize(diameter);
    thickness = Mathf::Clamp(thickness, 0.01f, 1.0f);
    return Cached("ring-" + std::to_string(diameter) + "-" + std::to_string(thickness),
                  [diameter, thickness] {
                      const float inner = 0.5f * (1.0f - thickness);
                      return Sprite::Create(Rasterize(diameter, [inner](Vector2 p, float) {
                          return Solid(Band(p, kCentre, inner, 0.5f));
                      }));
                  });
}

std::shared_ptr<Sprite> SpriteFactory::Star(int size, int points, float innerRatio) {
    size = ClampSize(size);
    points = std::clamp(points, 3, 32);
    innerRatio = Mathf::Clamp(innerRatio, 0.05f, 1.0f);
    return Cached("star-" + std::to_string(size) + "-" + std::to_string(points) + "-" +
                      std::to_string(innerRatio),
                  [size, points, innerRatio] {
                      // Lowered a little so the points fill the square evenly.
                      const std::vector<Vector2> star =
                          StarPolygon({0.5f, 0.46f}, 0.5f, 0.5f * innerRatio, points);
                      return Sprite::Create(Rasterize(
                          size, [&star](Vector2 p, float) { return Solid(Polygon(p, star)); }));
                  });
}

std::shared_ptr<Sprite> SpriteFactory::GetIcon(Icon icon, int size) {
    size = ClampSize(size);
    return Cached("icon-" + std::to_string(static_cast<int>(icon)) + "-" + std::to_string(size),
                  [icon, size] { return Sprite::Create(DrawIcon(icon, size)); });
}

}  // namespace engine
