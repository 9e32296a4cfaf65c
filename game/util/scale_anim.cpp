#include "game/util/scale_anim.h"

#include "engine/core/transform.h"
#include "game/util/action_registry.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

ScaleAnim::ScaleAnim() {
    static const bool registered = [] {
        ActionRegistry::Register("ScaleAnim.Animate", &ScaleAnim::Animate);
        return true;
    }();
    (void)registered;
}

void ScaleAnim::Start() {
    if (_StartOnEnable) Animate();
}

void ScaleAnim::Animate() {
    sequence_.Kill();
    // Nothing to scale to: an empty endless sequence would never end.
    if (scaleList.empty()) return;
    sequence_ = Sequence::Create();
    for (const ScaleAndTime& step : scaleList) {
        // Eased both ways, so a pulse breathes instead of ticking.
        sequence_.Append(
            Tweens::Scale(transform(), step.scale, step._Time).SetEase(Ease::InOutSine));
    }
    sequence_.SetTarget(transform());
    if (_Loop) sequence_.SetLoops(-1);
}

}  // namespace game
