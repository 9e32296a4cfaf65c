#include "content/prefabs/face_sprites.h"

#include <cmath>
#include <functional>

#include "engine/math/vector2.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_factory.h"

using namespace engine;

namespace {

// Grey levels of the drawing: the skin full white, the features dark
// enough to read on any tint.
constexpr float kOutside = -1.0f;
constexpr float kSkin = 1.0f;
constexpr float kFeature = 0.22f;

const Vector2 kCentre(0.5f, 0.5f);
constexpr float kFaceRadius = 0.48f;
constexpr float kEyeRadius = 0.055f;
constexpr float kEyeY = 0.6f;
constexpr float kEyeX = 0.16f;
constexpr float kMouthThickness = 0.04f;

bool InEye(Vector2 p) {
    return (p - Vector2(0.5f - kEyeX, kEyeY)).magnitude() <= kEyeRadius ||
           (p - Vector2(0.5f + kEyeX, kEyeY)).magnitude() <= kEyeRadius;
}

// An arc of the circle around `centre`, kept on one side of the height `cut`.
bool OnArc(Vector2 p, Vector2 centre, float radius, float cut, bool below) {
    const float distance = (p - centre).magnitude();
    const bool side = below ? p.y < cut : p.y > cut;
    return side && std::fabs(distance - radius) <= kMouthThickness * 0.5f;
}

using Mouth = std::function<bool(Vector2)>;

std::shared_ptr<Sprite> Face(int size, const Mouth& mouth) {
    return Sprite::Create(SpriteFactory::Rasterize(size, size, [mouth](Vector2 p) {
        if ((p - kCentre).magnitude() > kFaceRadius) return kOutside;
        return InEye(p) || mouth(p) ? kFeature : kSkin;
    }));
}

}  // namespace

std::vector<std::shared_ptr<Sprite>> FaceSprites::Faces(int size) {
    const Mouth frown = [](Vector2 p) {
        return OnArc(p, Vector2(0.5f, 0.12f), 0.22f, 0.27f, false);
    };
    const Mouth smile = [](Vector2 p) { return OnArc(p, Vector2(0.5f, 0.5f), 0.22f, 0.4f, true); };
    // An open grin: the lower half of a disc under a straight upper lip.
    const Mouth grin = [](Vector2 p) {
        return p.y <= 0.42f && (p - Vector2(0.5f, 0.42f)).magnitude() <= 0.23f;
    };
    return {Face(size, frown), Face(size, smile), Face(size, grin)};
}
