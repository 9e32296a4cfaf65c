#include "game/ui/star_burst.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

void StarBurst::OnEnable() {
    Transform* burst = transform();
    const int count = burst->childCount();
    for (int i = 0; i < count; ++i) {
        auto* sparkle = dynamic_cast<RectTransform*>(burst->GetChild(i));
        if (sparkle == nullptr) continue;
        Tweens::Kill(sparkle);
        sparkle->SetAnchoredPosition(Vector2(0.0f, 0.0f));
        sparkle->SetLocalScale(Vector3::one());
        // Every other sparkle a little nearer, so the ring does not read as a
        // wheel.
        const float radius = _Radius * (i % 2 == 0 ? 1.0f : 0.7f);
        const float angle = (static_cast<float>(i) / static_cast<float>(count)) * 2.0f * Mathf::PI;
        Tweens::AnchorPos(sparkle, Vector2(std::cos(angle) * radius, std::sin(angle) * radius),
                          _Time)
            .SetEase(Ease::OutCubic);
        Tweens::Scale(sparkle, 0.3f, _Time).SetEase(Ease::InQuad);
        if (auto* image = sparkle->gameObject()->GetComponent<Image>()) {
            Color color = image->color;
            color.a = 1.0f;
            image->color = color;
            Tweens::Kill(image);
            Tweens::Fade(image, 0.0f, _Time).SetEase(Ease::InQuad);
        }
    }
}

}  // namespace game
