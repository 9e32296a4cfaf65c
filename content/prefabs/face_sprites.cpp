#include "content/prefabs/face_sprites.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/math/vector2.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_factory.h"

using namespace engine;

namespace {

// Grey levels of the drawing: the skin full white, the features dark
// enough to read on any tint.
constexpr float kSkin = 1.0f;
constexpr float kFeature = 0.22f;

const Vector2 kCentre(0.5f, 0.5f);
constexpr float kFaceRadius = 0.48f;
constexpr float kEyeRadius = 0.055f;
constexpr float kEyeY = 0.6f;
constexpr float kEyeX = 0.16f;
constexpr float kMouthThickness = 0.04f;

float Eyes(Vector2 p) {
    return std::min(SpriteFactory::DiscDistance(p, Vector2(0.5f - kEyeX, kEyeY), kEyeRadius),
                    SpriteFactory::DiscDistance(p, Vector2(0.5f + kEyeX, kEyeY), kEyeRadius));
}

// An arc of the circle around `centre`, kept on one side of the height `cut`.
float Arc(Vector2 p, Vector2 centre, float radius, float cut, bool below) {
    const float band = SpriteFactory::BandDistance(p, centre, radius - kMouthThickness * 0.5f,
                                                   radius + kMouthThickness * 0.5f);
    return std::max(band, below ? p.y - cut : cut - p.y);
}

float Frown(Vector2 p) { return Arc(p, Vector2(0.5f, 0.12f), 0.22f, 0.27f, false); }
float Smile(Vector2 p) { return Arc(p, Vector2(0.5f, 0.5f), 0.22f, 0.4f, true); }
// An open grin: the lower half of a disc under a straight upper lip.
float Grin(Vector2 p) {
    return std::max(p.y - 0.42f, SpriteFactory::DiscDistance(p, Vector2(0.5f, 0.42f), 0.23f));
}

template <class Mouth>
std::shared_ptr<Sprite> Face(int size, Mouth mouth) {
    return Sprite::Create(SpriteFactory::Rasterize(size, [mouth](Vector2 p, float pixel) {
        const float outline = SpriteFactory::DiscDistance(p, kCentre, kFaceRadius);
        const float features = std::min(Eyes(p), mouth(p));
        return SpriteFactory::Ink{outline,
                                  SpriteFactory::Over(kSkin, kFeature, features, outline, pixel)};
    }));
}

}  // namespace

std::vector<std::shared_ptr<Sprite>> FaceSprites::Faces(int size) {
    // Drawn once a size for the whole run: every result panel shows the same faces.
    static std::map<int, std::vector<std::shared_ptr<Sprite>>> made;
    std::vector<std::shared_ptr<Sprite>>& faces = made[size];
    if (faces.empty()) faces = {Face(size, Frown), Face(size, Smile), Face(size, Grin)};
    return faces;
}
