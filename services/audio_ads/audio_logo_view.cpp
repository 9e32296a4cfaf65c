#include "services/audio_ads/audio_logo_view.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "services/audio_ads/audio_ad_sdk.h"
#include "services/simulation/overlay_canvas.h"
#include "services/simulation/overlay_singleton.h"

using namespace engine;

namespace {

// The anchor as fractions of a rectangle, x from the left, y from the bottom.
Vector2 FractionOf(AudioLogoAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

// Screen offsets point inwards from the anchored edge (down from the top,
// left from the right); on a centre line they point right and down.
Vector2 InwardOffset(Vector2 fraction, int x, int y) {
    const float sx = fraction.x > 0.75f ? -1.0f : 1.0f;
    const float sy = fraction.y < 0.25f ? 1.0f : -1.0f;
    return {sx * static_cast<float>(x), sy * static_cast<float>(y)};
}

}  // namespace

AudioLogoView* AudioLogoView::Ensure() {
    return OverlaySingleton<AudioLogoView>::Ensure("AudioAdLogo", OverlayCanvas::Layer::AudioLogo,
                                                   &AudioLogoView::Build);
}

AudioLogoView* AudioLogoView::instance() { return OverlaySingleton<AudioLogoView>::Get(); }

bool AudioLogoView::shown() const { return logo_ && logo_->gameObject()->activeSelf(); }

RectTransform* AudioLogoView::logoRect() const { return logo_.get(); }

void AudioLogoView::Build() {
    GameObject* logo = GameObject::Create<RectTransform>("Logo", transform());
    auto* image = logo->AddComponent<Image>();
    image->sprite = SpriteFactory::GetIcon(SpriteFactory::Icon::MusicNote);
    image->color = Color(1.0f, 0.55f, 0.2f, 1.0f);
    logo_ = static_cast<RectTransform*>(logo->transform());
    Refresh();
}

void AudioLogoView::LateUpdate() { Refresh(); }

void AudioLogoView::Refresh() {
    const std::optional<AudioLogoAd> playing = AudioAdSdk::playingUnit();
    const std::optional<AudioLogoPlacement> placement =
        playing ? AudioAdSdk::logoPlacement(*playing) : std::nullopt;
    GameObject* logo = logo_->gameObject();
    if (logo->activeSelf() != placement.has_value()) logo->SetActive(placement.has_value());
    if (!placement) return;

    // Placement is given in screen pixels; the canvas lays out in its units.
    const float scale = std::max(GetComponent<Canvas>()->scaleFactor(), 1e-4f);
    const Vector2 fraction = FractionOf(placement->anchor);
    const float size = static_cast<float>(placement->size) / scale;
    logo_->SetSizeDelta({size, size});
    logo_->SetPivot(fraction);
    if (placement->linkedRect) {
        Canvas::ForceUpdateCanvases();
        const Rect area = placement->linkedRect->worldRect();
        logo_->SetAnchors({0, 0}, {0, 0});
        logo_->SetAnchoredPosition({(area.x + area.width * fraction.x) / scale,
                                    (area.y + area.height * fraction.y) / scale});
        return;
    }
    logo_->SetAnchors(fraction, fraction);
    const Vector2 offset = InwardOffset(fraction, placement->x, placement->y);
    logo_->SetAnchoredPosition({offset.x / scale, offset.y / scale});
}
