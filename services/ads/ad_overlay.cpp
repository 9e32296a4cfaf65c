#include "services/ads/ad_overlay.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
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

// The game's look: a warm cream field, white rounded cards, dark plum text
// and the violet accent.
const Color kCream(0.984f, 0.937f, 0.890f, 1.0f);
const Color kPlum(0.263f, 0.196f, 0.373f, 1.0f);
const Color kViolet(0.643f, 0.420f, 0.902f, 1.0f);
const Color kSoftPlum(0.263f, 0.196f, 0.373f, 0.15f);

RectTransform* RectOf(GameObject* object) { return object->transformAs<RectTransform>(); }

// DejaVu Sans Bold beside the regular face, as the game's titles use it.
std::shared_ptr<Font> BoldFont() {
    static const std::shared_ptr<Font> bold = [] {
        std::string path = Font::ResolveDefaultFontPath();
        const std::string regular = "DejaVuSans.ttf";
        const std::size_t at = path.rfind(regular);
        if (at != std::string::npos) path.replace(at, regular.size(), "DejaVuSans-Bold.ttf");
        std::shared_ptr<Font> font = Font::Load(path);
        return font ? font : Font::Default();
    }();
    return bold;
}

Image* AddCard(RectTransform* rect, Color color) {
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->sprite = SpriteFactory::RoundedRect(48);
    image->type = Image::Type::Sliced;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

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
    panel->gameObject()->AddComponent<Image>()->color = kCream;
    fullscreen_ = panel->gameObject();

    RectTransform* card =
        OverlayCanvas::AddRect(panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {880, 1100}, {0, 40});
    AddCard(card, Color::white());
    title_ = OverlayCanvas::AddLabel(
        OverlayCanvas::AddRect(card, "Title", {0, 1}, {1, 1}, {-96, 120}, {0, -140}), 76, kPlum);
    title_->font = BoldFont();
    details_ = OverlayCanvas::AddLabel(
        OverlayCanvas::AddRect(card, "Details", {0, 0.5f}, {1, 0.5f}, {-120, 400}, {0, 60}), 44,
        kPlum);
    countdown_ = OverlayCanvas::AddLabel(
        OverlayCanvas::AddRect(card, "Countdown", {0, 0}, {1, 0}, {-96, 100}, {0, 250}), 52, kPlum);
    countdown_->font = BoldFont();

    RectTransform* track =
        OverlayCanvas::AddRect(card, "ProgressTrack", {0.1f, 0}, {0.9f, 0}, {0, 28}, {0, 140});
    Image* trackImage = AddCard(track, kSoftPlum);
    trackImage->sprite = SpriteFactory::RoundedRect(14);
    RectTransform* fill = OverlayCanvas::AddRect(track, "Progress", {0, 0}, {1, 1}, {0, 0});
    auto* progress = fill->gameObject()->AddComponent<Image>();
    progress->color = kViolet;
    progress->type = Image::Type::Filled;
    progress->fillMethod = Image::FillMethod::Horizontal;
    progress->raycastTarget = false;
    progress_ = progress;

    RectTransform* close =
        OverlayCanvas::AddRect(panel, "CloseButton", {1, 1}, {1, 1}, {132, 132}, {-114, -114});
    auto* closeImage = close->gameObject()->AddComponent<Image>();
    closeImage->sprite = SpriteFactory::Circle(128);
    closeImage->color = kViolet;
    RectTransform* cross = OverlayCanvas::AddRect(close, "Cross", {0, 0}, {1, 1}, {-52, -52});
    auto* crossImage = cross->gameObject()->AddComponent<Image>();
    crossImage->sprite = SpriteFactory::GetIcon(SpriteFactory::Icon::Cross);
    crossImage->raycastTarget = false;
    auto* button = close->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([] { AdMediation::CloseShownAd(); });
    closeButton_ = button;
}

void AdOverlay::BuildBanner(RectTransform* root) {
    RectTransform* strip =
        OverlayCanvas::AddRect(root, "BannerStrip", {0, 0}, {1, 0}, {0, kBannerHeight});
    strip->SetPivot({0.5f, 0.0f});
    strip->gameObject()->AddComponent<Image>()->color = Color::white();
    RectTransform* badge =
        OverlayCanvas::AddRect(strip, "Badge", {0, 0.5f}, {0, 0.5f}, {96, 64}, {96, 0});
    AddCard(badge, kViolet)->sprite = SpriteFactory::RoundedRect(20);
    Text* badgeText = OverlayCanvas::AddLabel(badge, 34, Color::white());
    badgeText->font = BoldFont();
    badgeText->text = "AD";
    bannerText_ = OverlayCanvas::AddLabel(
        OverlayCanvas::AddRect(strip, "Label", {0, 0}, {1, 0}, {-320, kBannerHeight},
                               {40, kBannerHeight / 2}),
        40, kPlum);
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
    bannerText_->text = AdMediation::simulation().networkName + " ad";
}
