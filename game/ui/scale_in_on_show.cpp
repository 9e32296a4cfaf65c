#include "game/ui/scale_in_on_show.h"

#include "engine/core/transform.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

void ScaleInOnShow::OnEnable() {
    Tweens::Kill(transform());
    transform()->SetLocalScale(Vector3::one() * _FromScale);
    // Interface motion: it plays over a paused level too.
    Tweens::Scale(transform(), 1.0f, _Time).SetEase(Ease::OutBack).SetUpdate(true);
}

}  // namespace game
