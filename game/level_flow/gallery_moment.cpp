/*
 * Runs a timed overlay pinned to a point in the world. Show resets the state, hides the stars,
 * activates the object and starts the fades and the star coroutine. Update adds up the time shown,
 * and LateUpdate projects the place onto the screen again. The end is only reported through
 * over(); nothing here hides the screen.
 */
#include "game/level_flow/gallery_moment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

namespace {

// The glow stands a little outside the frame so it never touches the piece.
constexpr float kGlowMargin = 14.0f;
// One slow breath: the glow and the tap line fade down and back up.
constexpr float kBreathSeconds = 0.9f;
constexpr float kGlowLowAlpha = 0.35f;
constexpr float kTapLineLowAlpha = 0.45f;

void FadeBackAndForth(Graphic* graphic, float lowAlpha) {
    if (graphic == nullptr) return;
    // The fade loops without end, so one left from an earlier Show is stopped first. Alpha
    // restarts at 1 to make each loop swing between full and lowAlpha.
    Tweens::Kill(graphic);
    graphic->color.a = 1.0f;
    Tweens::Fade(graphic, lowAlpha, kBreathSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace

void GalleryMoment::Show(Transform* place, int stars) {
    place_ = place;
    shownFor_ = 0.0f;
    tapped_ = false;
    for (const Ref<Transform>& star : _Stars) {
        if (!star) continue;
        // A pop still running from an earlier Show would scale the star up again after the reset
        // to zero.
        Tweens::Kill(star.get());
        star->SetLocalScale(Vector3::zero());
        star->gameObject()->SetActive(false);
    }
    gameObject()->SetActive(true);
    if (_StarBadge) _StarBadge->gameObject()->SetActive(stars > 0);
    if (_Glow) _Glow->gameObject()->SetActive(place != nullptr);
    // Places the glow and badge at once instead of waiting for the first LateUpdate.
    PinToPlace();
    Breathe();
    StartCoroutine(PopStars(stars));
}

void GalleryMoment::Tap() { tapped_ = true; }

bool GalleryMoment::over() const { return tapped_ || shownFor_ >= _WaitSeconds; }

void GalleryMoment::Update() { shownFor_ += Time::deltaTime(); }

// The camera holds still during the moment, but the window may be resized.
void GalleryMoment::LateUpdate() { PinToPlace(); }

Routine GalleryMoment::PopStars(int stars) {
    // Capped at the star objects available; zero or a negative count pops none.
    const int shown = std::min(stars, static_cast<int>(_Stars.size()));
    for (int i = 0; i < shown; ++i) {
        // The wait equals the pop's length, so one star finishes as the next begins: at 0.3 s they
        // start at about 0.3, 0.6 and 0.9 s. An empty entry still uses up its wait.
        co_await WaitForSeconds{_StarSeconds};
        const Ref<Transform>& star = _Stars[static_cast<std::size_t>(i)];
        if (!star) continue;
        star->gameObject()->SetActive(true);
        Tweens::Scale(star.get(), 1.0f, _StarSeconds).SetEase(Ease::OutBack);
    }
}

void GalleryMoment::Breathe() {
    FadeBackAndForth(_Glow ? _Glow->gameObject()->GetComponent<Graphic>() : nullptr, kGlowLowAlpha);
    FadeBackAndForth(_TapLine.get(), kTapLineLowAlpha);
}

void GalleryMoment::PinToPlace() {
    const Camera* camera = Camera::main();
    // Without a camera or a place, the glow and badge stay where they last were.
    if (camera == nullptr || !place_) return;
    const Vector3 centre = place_->position();
    auto onScreen = [this, camera](Vector3 world) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return ScreenToLocal(Vector2(screen.x, screen.y));
    };
    const Vector2 middle = onScreen(centre);
    if (_Glow) {
        // Projecting a world-space corner makes the glow follow the camera's zoom. A corner 50
        // units from the middle gives a side of 50 * 2 + 2 * 14 = 128.
        const float half = 0.5f * _FrameSide;
        const Vector2 corner = onScreen(centre + Vector3(half, half, 0.0f));
        const Vector2 size(std::abs(corner.x - middle.x) * 2.0f + 2.0f * kGlowMargin,
                           std::abs(corner.y - middle.y) * 2.0f + 2.0f * kGlowMargin);
        _Glow->SetAnchoredPosition(middle);
        _Glow->SetSizeDelta(size);
    }
    if (_StarBadge)
        _StarBadge->SetAnchoredPosition(onScreen(centre - Vector3(0.0f, _BadgeBelow, 0.0f)));
}

Vector2 GalleryMoment::ScreenToLocal(Vector2 screen) const {
    const auto* own = gameObject()->transformAs<RectTransform>();
    Vector2 local = Vector2::zero();
    // Without a RectTransform the result stays zero.
    if (own != nullptr) own->ScreenPointToLocalPoint(screen, local);
    return local;
}

}  // namespace game
