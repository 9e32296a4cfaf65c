#include "services/ads/ad_overlay.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "services/ads/ad_mediation.h"
#include "services/simulation/overlay_canvas.h"
#include "services/simulation/overlay_singleton.h"

using namespace engine;

namespace {

constexpr float kBannerHeight = 150.0f;

RectTransform* RectOf(GameObject* object) { return object->transformAs<RectTransform>(); }

std::string WholeSeconds(float seconds) {
    return std::to_string(static_cast<int>(std::ceil(seconds)));
}

}  // namespace

AdOverlay* AdOverlay::Ensure() {
    return OverlaySingleton<AdOverlay>::Ensure("AdMediationOverlay", OverlayCanvas::Layer::Ads,
                                               &AdOverlay::Build);
}

AdOverlay* AdOverlay::instance() { return OverlaySingleton<AdOverlay>::Get(); }

bool AdOverlay::fullscreenShown() const { return fullscreen_ && fullscreen_->activeSelf(); }

bool AdOverlay::bannerShown() const { return banner_ && banner_->activeSelf(); }

Button* AdOverlay::closeButton() const { return closeButton_.get(); }

const Text* AdOverlay::countdownText() const { return countdown_.get(); }

RectTransform* AdOverlay::bannerRect() const { return banner_ ? RectOf(banner_.get()) : nullptr; }

void AdOverlay::Build() {
    RectTransform* root = RectOf(gameObject());
    BuildBanner(root);
    BuildFullscreen(root);
    RefreshFullscreen();
    RefreshBanner();
}

void AdOverlay::BuildFullscreen(RectTransform* root) {
    RectTransform* panel = OverlayCanvas::AddRect(root, "FullscreenAd", {0, 0}, {1, 1}, {0, 0});
    // Opaque and a raycast target: the game underneath gets no touches.
    panel->gameObject()->AddComponent<Image>()->color = Color(0.06f, 0.07f, 0.10f, 0.97f);
    fullscreen_ = panel->gameObject();

    title_ = OverlayCanvas::AddLabel(
        OverlayCanvas::AddRect(panel, "Title", {0, 1}, {1, 1}, {-80, 160}, {0, -260}), 72,
        Color::white());
    details_ = OverlayCanvas::AddLabel(
        OverlayCanvas::AddRect(panel, "Details", {0, 0.5f}, {1, 0.5f}, {-120, 400}), 44,
        Color(0.8f, 0.82f, 0.9f, 1.0f));
    countdown_ = OverlayCanvas::AddLabel(
        OverlayCanvas::AddRect(panel, "Countdown", {0, 0}, {1, 0}, {-80, 120}, {0, 320}), 56,
        Color::white());

    RectTransform* track =
        OverlayCanvas::AddRect(panel, "ProgressTrack", {0.1f, 0}, {0.9f, 0}, {0, 24}, {0, 200});
    auto* trackImage = track->gameObject()->AddComponent<Image>();
    trackImage->color = Color(1, 1, 1, 0.15f);
    trackImage->raycastTarget = false;
    RectTransform* fill = OverlayCanvas::AddRect(track, "Progress", {0, 0}, {1, 1}, {0, 0});
    auto* progress = fill->gameObject()->AddComponent<Image>();
    progress->color = Color(0.35f, 0.8f, 0.45f, 1.0f);
    progress->type = Image::Type::Filled;
    progress->fillMethod = Image::FillMethod::Horizontal;
    progress->raycastTarget = false;
    progress_ = progress;

    RectTransform* close =
        OverlayCanvas::AddRect(panel, "CloseButton", {1, 1}, {1, 1}, {140, 140}, {-110, -110});
    auto* closeImage = close->gameObject()->AddComponent<Image>();
    closeImage->sprite = SpriteFactory::GetIcon(SpriteFactory::Icon::Cross);
    auto* button = close->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([] { AdMediation::CloseShownAd(); });
    closeButton_ = button;
}

void AdOverlay::BuildBanner(RectTransform* root) {
    RectTransform* strip =
        OverlayCanvas::AddRect(root, "BannerStrip", {0, 0}, {1, 0}, {0, kBannerHeight});
    strip->SetPivot({0.5f, 0.0f});
    strip->gameObject()->AddComponent<Image>()->color = Color(0.96f, 0.94f, 0.82f, 1.0f);
    bannerText_ =
        OverlayCanvas::AddLabel(OverlayCanvas::AddRect(strip, "Label", {0, 0}, {1, 1}, {-40, 0}),
                                40, Color(0.2f, 0.2f, 0.2f, 1.0f));
    banner_ = strip->gameObject();
}

void AdOverlay::LateUpdate() {
    RefreshFullscreen();
    RefreshBanner();
}

void AdOverlay::RefreshFullscreen() {
    const std::optional<ShownAd> shown = AdMediation::shownAd();
    if (fullscreen_->activeSelf() != shown.has_value()) fullscreen_->SetActive(shown.has_value());
    if (!shown) return;
    const bool rewarded = shown->format == AdFormat::Rewarded;
    const AdSimulation& simulation = AdMediation::simulation();
    const float total = rewarded ? simulation.rewardedSeconds : simulation.interstitialSeconds;
    title_->text = rewarded ? "Rewarded video" : "Advertisement";
    details_->text = simulation.networkName + "\n" + shown->adUnitId + "\n(simulated ad)";
    if (shown->secondsLeft > 0.0f) {
        countdown_->text =
            (rewarded ? "Reward in " : "Close in ") + WholeSeconds(shown->secondsLeft);
    } else {
        countdown_->text = rewarded ? "Reward earned" : "";
    }
    progress_->fillAmount = total > 0.0f ? 1.0f - shown->secondsLeft / total : 1.0f;
    GameObject* close = closeButton_->gameObject();
    if (close->activeSelf() != shown->closable) close->SetActive(shown->closable);
}

void AdOverlay::RefreshBanner() {
    const std::vector<std::string> visible = AdMediation::visibleBanners();
    const bool show = !visible.empty() && !AdMediation::shownAd();
    if (banner_->activeSelf() != show) banner_->SetActive(show);
    if (!show) return;
    const bool top = IsTopPosition(AdMediation::bannerPosition(visible.front()).value());
    RectTransform* strip = RectOf(banner_.get());
    const float edge = top ? 1.0f : 0.0f;
    if (strip->anchorMin().y != edge) {
        strip->SetAnchors({0, edge}, {1, edge});
        strip->SetPivot({0.5f, edge});
        strip->SetAnchoredPosition({0, 0});
    }
    bannerText_->text = "Ad  |  " + AdMediation::simulation().networkName;
}
