#include "game/ui/hearts_anim.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "services/tween/sequence.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

namespace {

// How far a heart sways to either side, in canvas units.
constexpr float kSwayMin = 5.0f;
constexpr float kSwayMax = 20.0f;

}  // namespace

void HeartsAnim::Start() { StartCoroutine(ShootHearts()); }

Routine HeartsAnim::ShootHearts() {
    if (_ShootRate <= 0.0f) co_return;
    const float pause = 1.0f / _ShootRate;
    while (_TotalAnimTime > 0.0f) {
        _TotalAnimTime -= pause;
        LaunchHeart();
        co_await WaitForSeconds{pause};
    }
}

void HeartsAnim::LaunchHeart() {
    if (!_Prefab) return;
    RectTransform* heart = Object::Instantiate(_Prefab.get(), _Prefab->parent());
    heart->gameObject()->SetActive(true);
    const float x = _XPosRange.random();
    heart->SetAnchoredPosition(Vector2(x, _YPosRange.random()));
    heart->SetLocalScale(Vector3::one() * _Scale.min);

    const float rising = _AliveTime - _FadeTime;
    Tweens::Scale(heart, _Scale.max, rising / 2.0f);
    const float sway = Random::Range(kSwayMin, kSwayMax);
    const float step = rising / 6.0f;
    Sequence::Create()
        .Append(Tweens::AnchorPosX(heart, x + sway, step))
        .Append(Tweens::AnchorPosX(heart, x - sway, step))
        .Append(Tweens::AnchorPosX(heart, x + sway, step))
        .Append(Tweens::AnchorPosX(heart, x, step));
    const Ref<Image> image = heart->gameObject()->GetComponent<Image>();
    const float fadeTime = _FadeTime;
    Tweens::AnchorPosY(heart, _MoveUpDist.random(), rising)
        .SetEase(Ease::OutCubic)
        .OnComplete([image, fadeTime] {
            if (image) Tweens::Fade(image.get(), 0.0f, fadeTime);
        });
}

}  // namespace game
