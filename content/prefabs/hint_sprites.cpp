#include "content/prefabs/hint_sprites.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/math/mathf.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_factory.h"

using namespace engine;

namespace {

using SF = SpriteFactory;

// The outline's grey and width (of the picture), dark enough to read on any
// tint the image is given.
constexpr float kLine = 0.22f;
constexpr float kLineWidth = 0.028f;
constexpr float kShade = 0.78f;

// A line drawn just inside the shape's outline, and along the inner edges
// given by `creases` (distances whose zero is a crease).
SF::Ink Outlined(float outline, float creases, float fill, float pixel) {
    const float rim = -(outline + kLineWidth);
    const float crease = std::abs(creases) - kLineWidth * 0.5f;
    return {outline, SF::Over(fill, kLine, std::min(rim, crease), outline, pixel)};
}

float IndexFinger(Vector2 p) {
    return SF::CapsuleDistance(p, Vector2(0.40f, 0.50f), Vector2(0.40f, 0.88f), 0.075f);
}

// The three fingers curled into the palm, their knuckles along its top.
float CurledFingers(Vector2 p) {
    float d = SF::CapsuleDistance(p, Vector2(0.53f, 0.47f), Vector2(0.53f, 0.56f), 0.07f);
    d = std::min(d, SF::CapsuleDistance(p, Vector2(0.65f, 0.45f), Vector2(0.65f, 0.53f), 0.065f));
    return std::min(d,
                    SF::CapsuleDistance(p, Vector2(0.75f, 0.42f), Vector2(0.75f, 0.48f), 0.055f));
}

float Palm(Vector2 p) {
    return SF::RoundedBoxDistance(p, Vector2(0.30f, 0.12f), Vector2(0.80f, 0.50f), 0.12f);
}

float Thumb(Vector2 p) {
    return SF::CapsuleDistance(p, Vector2(0.36f, 0.26f), Vector2(0.20f, 0.42f), 0.065f);
}

float Cuff(Vector2 p) {
    return SF::RoundedBoxDistance(p, Vector2(0.33f, 0.0f), Vector2(0.77f, 0.13f), 0.03f);
}

SF::Ink HandInk(Vector2 p, float pixel) {
    const float hand = std::min({IndexFinger(p), CurledFingers(p), Palm(p), Thumb(p)});
    const float outline = std::min(hand, Cuff(p));
    // The finger and the thumb lie over the palm, the fingers over each
    // other: a crease wherever one part's edge runs inside another.
    float creases = std::max(IndexFinger(p), -Palm(p) - 0.01f);
    creases = std::min(creases, std::max(std::abs(CurledFingers(p)), -Palm(p)));
    creases = std::min(creases, std::max(Thumb(p), -Palm(p) - 0.01f));
    creases = std::min(creases, std::abs(Cuff(p)));
    const float fill = Cuff(p) < 0.0f ? kShade : 1.0f;
    return Outlined(outline, creases, fill, pixel);
}

SF::Ink IronInk(Vector2 p, float pixel) {
    const Vector2 centre(0.5f, 0.42f);
    const float plate = SF::DiscDistance(p, centre, 0.36f);
    const float handle = SF::CapsuleDistance(p, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.92f), 0.07f);
    const float outline = std::min(plate, handle);
    // The hot rim round the plate is the shaded band; the handle stands on
    // it.
    const float rim = SF::BandDistance(p, centre, 0.26f, 0.36f);
    const float fill = rim < 0.0f && handle > 0.0f ? kShade : 1.0f;
    return Outlined(outline, std::max(std::abs(rim + 0.05f) - 0.05f, -handle), fill, pixel);
}

SF::Ink BlowerInk(Vector2 p, float pixel) {
    const Vector2 centre(0.5f, 0.5f);
    const float guard = SF::DiscDistance(p, centre, 0.46f);
    const Vector2 q = p - centre;
    const float angle = std::atan2(q.y, q.x);
    const float radius = q.magnitude();
    // Four blades, each a wedge that widens outwards, round a hub.
    float blades = 1.0f;
    for (int i = 0; i < 4; ++i) {
        const float direction = angle - i * Mathf::PI * 0.5f;
        const float offset = std::remainder(direction, 2.0f * Mathf::PI);
        blades = std::min(blades, std::abs(offset) * radius - (0.03f + 0.22f * radius));
    }
    blades = std::max(blades, radius - 0.38f);
    const float hub = SF::DiscDistance(p, centre, 0.08f);
    const float parts = std::min(blades, hub);
    const float fill = parts < 0.0f ? kShade : 1.0f;
    return Outlined(guard, parts, fill, pixel);
}

// The hook round the top, its end running down into the stem, and the dot.
SF::Ink QuestionInk(Vector2 p, float /*pixel*/) {
    const Vector2 centre(0.5f, 0.66f);
    float hook = SF::BandDistance(p, centre, 0.13f, 0.23f);
    // The lower left quarter of the ring stays open.
    hook = std::max(hook, std::min(centre.y - p.y, centre.x - p.x));
    const float stem = SF::CapsuleDistance(p, Vector2(0.5f, 0.48f), Vector2(0.5f, 0.36f), 0.05f);
    const float dot = SF::DiscDistance(p, Vector2(0.5f, 0.17f), 0.065f);
    return {std::min({hook, stem, dot})};
}

template <class Ink>
std::shared_ptr<Sprite> Drawn(std::map<int, std::shared_ptr<Sprite>>& made, int size, Ink ink) {
    // Drawn once a size for the whole run: every scene shows the same hints.
    std::shared_ptr<Sprite>& sprite = made[size];
    if (!sprite) sprite = Sprite::Create(SF::Rasterize(size, ink));
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> HintSprites::Hand(int size) {
    static std::map<int, std::shared_ptr<Sprite>> made;
    return Drawn(made, size, HandInk);
}

std::shared_ptr<Sprite> HintSprites::Iron(int size) {
    static std::map<int, std::shared_ptr<Sprite>> made;
    return Drawn(made, size, IronInk);
}

std::shared_ptr<Sprite> HintSprites::Blower(int size) {
    static std::map<int, std::shared_ptr<Sprite>> made;
    return Drawn(made, size, BlowerInk);
}

std::shared_ptr<Sprite> HintSprites::Question(int size) {
    static std::map<int, std::shared_ptr<Sprite>> made;
    return Drawn(made, size, QuestionInk);
}
