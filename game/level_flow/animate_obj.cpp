#include "game/level_flow/animate_obj.h"

#include "engine/core/transform.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

void AnimateObj::Start() {
    if (_AnimateAtStart) AnimateObject();
}

void AnimateObj::AnimateObject() {
    if (path.IsActive()) path.Kill();
    // Moving in the object's own axes has no path to follow.
    if (_MoveSpace == Space::Self || _Positions.size() < 2) return;
    Sequence sequence = Sequence::Create();
    auto append = [&](const Vector3& to) {
        Tween move = _MoveSpace == Space::Local
                         ? Tweens::LocalMove(transform(), to, _TimeTakenPerStep)
                         : Tweens::Move(transform(), to, _TimeTakenPerStep);
        sequence.Append(move.SetEase(Ease::InOutSine));
    };
    const int n = static_cast<int>(_Positions.size());
    for (int i = 1; i < n; ++i) append(_Positions[static_cast<std::size_t>(i)]);
    for (int i = n - 2; i >= 0; --i) append(_Positions[static_cast<std::size_t>(i)]);
    sequence.SetLoops(-1);
    path = sequence;
}

}  // namespace game
