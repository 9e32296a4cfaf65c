#include "engine/ui/sprite_factory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace engine {

namespace {

using Shade = std::function<float(Vector2)>;
constexpr float kOutside = -1.0f;
constexpr int kSamplesPerAxis = 4;
constexpr Vector2 kCentre{0.5f, 0.5f};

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

// Shape tests in the unit square, y up.
bool InCircle(Vector2 p, Vector2 centre, float radius) {
    return (p - centre).sqrMagnitude() <= radius * radius;
}

bool InBox(Vector2 p, Vector2 min, Vector2 max) {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

bool InRoundedBox(Vector2 p, Vector2 min, Vector2 max, float radius) {
    const Vector2 inner =
        Vector2::Max(min + Vector2{radius, radius}, Vector2::Min(p, max - Vector2{radius, radius}));
    return InBox(p, min, max) && (p - inner).sqrMagnitude() <= radius * radius;
}

bool InEllipse(Vector2 p, Vector2 centre, Vector2 radii) {
    const Vector2 d{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
    return d.sqrMagnitude() <= 1.0f;
}

// Within `halfWidth` of the segment a-b (round ends).
bool InCapsule(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 ab = b - a;
    const float t = Mathf::Clamp01(Vector2::Dot(p - a, ab) / ab.sqrMagnitude());
    return (p - (a + ab * t)).sqrMagnitude() <= halfWidth * halfWidth;
}

bool InPolygon(Vector2 p, const std::vector<Vector2>& polygon) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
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

float AngleAround(Vector2 p, Vector2 centre) { return std::atan2(p.y - centre.y, p.x - centre.x); }

float Solid(bool inside) { return inside ? 1.0f : kOutside; }

Shade PlayShape() {
    const std::vector<Vector2> triangle{{0.3f, 0.18f}, {0.3f, 0.82f}, {0.84f, 0.5f}};
    return [triangle](Vector2 p) { return Solid(InPolygon(p, triangle)); };
}

Shade PauseShape() {
    return [](Vector2 p) {
        return Solid(InRoundedBox(p, {0.25f, 0.18f}, {0.42f, 0.82f}, 0.04f) ||
                     InRoundedBox(p, {0.58f, 0.18f}, {0.75f, 0.82f}, 0.04f));
    };
}

Shade GearShape() {
    return [](Vector2 p) {
        constexpr int kTeeth = 8;
        const float radius = (p - kCentre).magnitude();
        const float tooth = std::cos(AngleAround(p, kCentre) * kTeeth);
        const float outer = tooth > 0.25f ? 0.45f : 0.35f;
        return Solid(radius <= outer && radius >= 0.13f);
    };
}

Shade CrossShape() {
    return [](Vector2 p) {
        return Solid(InCapsule(p, {0.24f, 0.24f}, {0.76f, 0.76f}, 0.085f) ||
                     InCapsule(p, {0.24f, 0.76f}, {0.76f, 0.24f}, 0.085f));
    };
}

Shade CheckShape() {
    return [](Vector2 p) {
        return Solid(InCapsule(p, {0.2f, 0.5f}, {0.42f, 0.28f}, 0.08f) ||
                     InCapsule(p, {0.42f, 0.28f}, {0.82f, 0.72f}, 0.08f));
    };
}

Shade ArrowShape() {
    const std::vector<Vector2> head{{0.5f, 0.2f}, {0.5f, 0.8f}, {0.86f, 0.5f}};
    return [head](Vector2 p) {
        return Solid(InBox(p, {0.16f, 0.42f}, {0.55f, 0.58f}) || InPolygon(p, head));
    };
}

Shade LockShape() {
    return [](Vector2 p) {
        const bool body = InRoundedBox(p, {0.2f, 0.1f}, {0.8f, 0.56f}, 0.06f);
        const float radius = (p - Vector2{0.5f, 0.6f}).magnitude();
        const bool shackle = p.y >= 0.5f && radius >= 0.15f && radius <= 0.23f;
        const bool keyhole =
            InCircle(p, {0.5f, 0.37f}, 0.065f) || InBox(p, {0.475f, 0.2f}, {0.525f, 0.36f});
        return Solid((body && !keyhole) || shackle);
    };
}

Shade CoinShape() {
    const std::vector<Vector2> star = StarPolygon(kCentre, 0.2f, 0.09f, 5);
    return [star](Vector2 p) {
        const float radius = (p - kCentre).magnitude();
        if (radius > 0.46f) return kOutside;
        if (radius > 0.38f) return 0.8f;    // rim
        if (radius > 0.345f) return 0.65f;  // groove inside the rim
        return InPolygon(p, star) ? 0.7f : 1.0f;
    };
}

Shade HeartShape() {
    return [](Vector2 p) {
        const float x = (p.x - 0.5f) * 2.6f;
        const float y = (p.y - 0.46f) * 2.6f;
        const float a = x * x + y * y - 1.0f;
        return Solid(a * a * a - x * x * y * y * y <= 0.0f);
    };
}

Shade MusicNoteShape() {
    const std::vector<Vector2> beam{{0.39f, 0.7f}, {0.84f, 0.8f}, {0.84f, 0.9f}, {0.39f, 0.8f}};
    return [beam](Vector2 p) {
        const bool heads = InEllipse(p, {0.3f, 0.24f}, {0.11f, 0.08f}) ||
                           InEllipse(p, {0.75f, 0.34f}, {0.11f, 0.08f});
        const bool stems =
            InBox(p, {0.36f, 0.24f}, {0.41f, 0.8f}) || InBox(p, {0.81f, 0.34f}, {0.86f, 0.9f});
        return Solid(heads || stems || InPolygon(p, beam));
    };
}

Shade SpeakerShape() {
    const std::vector<Vector2> cone{{0.3f, 0.38f}, {0.52f, 0.18f}, {0.52f, 0.82f}, {0.3f, 0.62f}};
    return [cone](Vector2 p) {
        const bool body = InBox(p, {0.14f, 0.38f}, {0.32f, 0.62f}) || InPolygon(p, cone);
        const Vector2 source{0.52f, 0.5f};
        const float radius = (p - source).magnitude();
        const bool ahead = p.x > source.x && std::fabs(AngleAround(p, source)) < 0.8f;
        const bool waves =
            ahead && ((radius >= 0.13f && radius <= 0.18f) || (radius >= 0.25f && radius <= 0.3f));
        return Solid(body || waves);
    };
}

Shade PhoneVibrateShape() {
    return [](Vector2 p) {
        const bool phone = InRoundedBox(p, {0.35f, 0.12f}, {0.65f, 0.88f}, 0.05f);
        const bool screen = InBox(p, {0.39f, 0.24f}, {0.61f, 0.78f});
        bool buzz = false;
        for (float side : {-1.0f, 1.0f}) {
            buzz =
                buzz ||
                InCapsule(p, {0.5f + side * 0.24f, 0.36f}, {0.5f + side * 0.24f, 0.64f}, 0.025f) ||
                InCapsule(p, {0.5f + side * 0.35f, 0.42f}, {0.5f + side * 0.35f, 0.58f}, 0.025f);
        }
        return Solid((phone && !screen) || buzz);
    };
}

Shade ReplayShape() {
    // The ring opens at the top right, where the arrowhead points on round.
    const std::vector<Vector2> head{{0.56f, 0.92f}, {0.56f, 0.6f}, {0.8f, 0.76f}};
    return [head](Vector2 p) {
        const float radius = (p - kCentre).magnitude();
        const float angle = AngleAround(p, kCentre);
        const bool ring = radius >= 0.2f && radius <= 0.32f && !(angle > 0.55f && angle < 1.55f);
        return Solid(ring || InPolygon(p, head));
    };
}

Shade SkipBackShape() {
    const std::vector<Vector2> triangle{{0.8f, 0.2f}, {0.8f, 0.8f}, {0.34f, 0.5f}};
    return [triangle](Vector2 p) {
        return Solid(InRoundedBox(p, {0.2f, 0.2f}, {0.32f, 0.8f}, 0.04f) || InPolygon(p, triangle));
    };
}

Shade SkipForwardShape() {
    const std::vector<Vector2> first{{0.14f, 0.22f}, {0.14f, 0.78f}, {0.46f, 0.5f}};
    const std::vector<Vector2> second{{0.44f, 0.22f}, {0.44f, 0.78f}, {0.76f, 0.5f}};
    return [first, second](Vector2 p) {
        return Solid(InPolygon(p, first) || InPolygon(p, second) ||
                     InRoundedBox(p, {0.76f, 0.22f}, {0.87f, 0.78f}, 0.04f));
    };
}

Shade BrushShape() {
    const std::vector<Vector2> tip{{0.2f, 0.36f}, {0.36f, 0.2f}, {0.1f, 0.1f}};
    return [tip](Vector2 p) {
        const bool handle = InCapsule(p, {0.84f, 0.84f}, {0.56f, 0.56f}, 0.06f);
        const bool ferrule = InCapsule(p, {0.56f, 0.56f}, {0.46f, 0.46f}, 0.1f);
        // The bristles swell from the ferrule and end in a point.
        const bool bristles =
            InCapsule(p, {0.42f, 0.42f}, {0.3f, 0.3f}, 0.12f) || InPolygon(p, tip);
        if (ferrule && !handle) return 0.75f;
        return Solid(handle || ferrule || bristles);
    };
}

Shade PowerShape() {
    return [](Vector2 p) {
        const float radius = (p - kCentre).magnitude();
        const float angle = AngleAround(p, kCentre);
        const bool gap = std::fabs(angle - Mathf::PI * 0.5f) < 0.6f;
        const bool ring = radius >= 0.24f && radius <= 0.34f && !gap;
        return Solid(ring || InCapsule(p, {0.5f, 0.48f}, {0.5f, 0.84f}, 0.055f));
    };
}

Shade IconShape(SpriteFactory::Icon icon) {
    switch (icon) {
        case SpriteFactory::Icon::Play:
            return PlayShape();
        case SpriteFactory::Icon::Pause:
            return PauseShape();
        case SpriteFactory::Icon::Gear:
            return GearShape();
        case SpriteFactory::Icon::Cross:
            return CrossShape();
        case SpriteFactory::Icon::Check:
            return CheckShape();
        case SpriteFactory::Icon::Arrow:
            return ArrowShape();
        case SpriteFactory::Icon::Lock:
            return LockShape();
        case SpriteFactory::Icon::Coin:
            return CoinShape();
        case SpriteFactory::Icon::Heart:
            return HeartShape();
        case SpriteFactory::Icon::MusicNote:
            return MusicNoteShape();
        case SpriteFactory::Icon::Speaker:
            return SpeakerShape();
        case SpriteFactory::Icon::PhoneVibrate:
            return PhoneVibrateShape();
        case SpriteFactory::Icon::Replay:
            return ReplayShape();
        case SpriteFactory::Icon::SkipBack:
            return SkipBackShape();
        case SpriteFactory::Icon::SkipForward:
            return SkipForwardShape();
        case SpriteFactory::Icon::Brush:
            return BrushShape();
        case SpriteFactory::Icon::Power:
            return PowerShape();
    }
    return [](Vector2) { return kOutside; };
}

int ClampSize(int size) { return std::clamp(size, 4, 1024); }

}  // namespace

std::shared_ptr<Texture2D> SpriteFactory::Rasterize(int width, int height, const Shade& shade) {
    width = ClampSize(width);
    height = ClampSize(height);
    auto texture = std::make_shared<Texture2D>(width, height, Color32{255, 255, 255, 0});
    constexpr float kSamples = kSamplesPerAxis * kSamplesPerAxis;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float covered = 0.0f;
            float grey = 0.0f;
            for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
                for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
                    const Vector2 p{(x + (sx + 0.5f) / kSamplesPerAxis) / width,
                                    (y + (sy + 0.5f) / kSamplesPerAxis) / height};
                    const float value = shade(p);
                    if (value < 0.0f) continue;
                    covered += 1.0f;
                    grey += value;
                }
            }
            if (covered == 0.0f) continue;
            const auto level = static_cast<std::uint8_t>(std::lround(255.0f * grey / covered));
            const auto alpha = static_cast<std::uint8_t>(std::lround(255.0f * covered / kSamples));
            texture->SetPixel(x, y, Color32{level, level, level, alpha});
        }
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<Sprite> SpriteFactory::RoundedRect(int cornerRadius) {
    cornerRadius = std::clamp(cornerRadius, 1, 256);
    return Cached("rounded-rect-" + std::to_string(cornerRadius), [cornerRadius] {
        // Corners plus a two-pixel middle that stretches.
        const int size = cornerRadius * 2 + 2;
        const float radius = static_cast<float>(cornerRadius) / size;
        auto texture = Rasterize(size, size, [radius](Vector2 p) {
            return Solid(InRoundedBox(p, {0.0f, 0.0f}, {1.0f, 1.0f}, radius));
        });
        const float border = static_cast<float>(cornerRadius);
        return Sprite::Create(texture, Vector4{border, border, border, border});
    });
}

std::shared_ptr<Sprite> SpriteFactory::RoundedRectFrame(int cornerRadius, int thickness) {
    cornerRadius = std::clamp(cornerRadius, 1, 256);
    thickness = std::clamp(thickness, 1, cornerRadius);
    return Cached("rounded-frame-" + std::to_string(cornerRadius) + "-" + std::to_string(thickness),
                  [cornerRadius, thickness] {
                      const int size = cornerRadius * 2 + 2;
                      const float radius = static_cast<float>(cornerRadius) / size;
                      const float inset = static_cast<float>(thickness) / size;
                      auto texture = Rasterize(size, size, [radius, inset](Vector2 p) {
                          const bool outer = InRoundedBox(p, {0.0f, 0.0f}, {1.0f, 1.0f}, radius);
                          const bool inner =
                              InRoundedBox(p, {inset, inset}, {1.0f - inset, 1.0f - inset},
                                           Mathf::Max(radius - inset, 0.0f));
                          return Solid(outer && !inner);
                      });
                      const float border = static_cast<float>(cornerRadius);
                      return Sprite::Create(texture, Vector4{border, border, border, border});
                  });
}

std::shared_ptr<Sprite> SpriteFactory::Circle(int diameter) {
    diameter = ClampSize(diameter);
    return Cached("circle-" + std::to_string(diameter), [diameter] {
        return Sprite::Create(Rasterize(
            diameter, diameter, [](Vector2 p) { return Solid(InCircle(p, kCentre, 0.5f)); }));
    });
}

std::shared_ptr<Sprite> SpriteFactory::Ring(int diameter, float thickness) {
    diameter = ClampSize(diameter);
    thickness = Mathf::Clamp(thickness, 0.01f, 1.0f);
    return Cached("ring-" + std::to_string(diameter) + "-" + std::to_string(thickness),
                  [diameter, thickness] {
                      const float inner = 0.5f * (1.0f - thickness);
                      return Sprite::Create(Rasterize(diameter, diameter, [inner](Vector2 p) {
                          const float radius = (p - kCentre).magnitude();
                          return Solid(radius <= 0.5f && radius >= inner);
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
                          size, size, [star](Vector2 p) { return Solid(InPolygon(p, star)); }));
                  });
}

std::shared_ptr<Sprite> SpriteFactory::GetIcon(Icon icon, int size) {
    size = ClampSize(size);
    return Cached("icon-" + std::to_string(static_cast<int>(icon)) + "-" + std::to_string(size),
                  [icon, size] { return Sprite::Create(Rasterize(size, size, IconShape(icon))); });
}

}  // namespace engine
