#include "services/rate_popup/rate_prompt_view.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "services/simulation/overlay_canvas.h"
#include "services/simulation/overlay_singleton.h"

using namespace engine;

namespace {

constexpr float kStarSize = 130.0f;
constexpr float kStarGap = 20.0f;

void AddText(RectTransform* rect, int fontSize, const char* line) {
    OverlayCanvas::AddLabel(rect, fontSize, Color(0.15f, 0.16f, 0.2f, 1.0f))->text = line;
}

Button* AddIconButton(RectTransform* parent, const std::string& name,
                      std::shared_ptr<Sprite> sprite, Color color, Vector2 anchor, Vector2 size,
                      Vector2 position) {
    RectTransform* rect = OverlayCanvas::AddRect(parent, name, anchor, anchor, size, position);
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    return rect->gameObject()->AddComponent<Button>();
}

}  // namespace

RatePromptView* RatePromptView::Ensure() {
    return OverlaySingleton<RatePromptView>::Ensure("RatePrompt", OverlayCanvas::Layer::RatePrompt,
                                                    &RatePromptView::Build);
}

RatePromptView* RatePromptView::instance() { return OverlaySingleton<RatePromptView>::Get(); }

bool RatePromptView::shown() const { return panel_ && panel_->activeSelf(); }

Button* RatePromptView::starButton(int stars) const {
    if (stars < 1 || stars > RatePopup::kMaxStars) return nullptr;
    return stars_[static_cast<std::size_t>(stars - 1)].get();
}

Button* RatePromptView::closeButton() const { return close_.get(); }

void RatePromptView::Build() {
    RectTransform* shade = OverlayCanvas::AddRect(gameObject()->transformAs<RectTransform>(),
                                                  "Shade", {0, 0}, {1, 1}, {0, 0});
    shade->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.55f);
    panel_ = shade->gameObject();

    RectTransform* box =
        OverlayCanvas::AddRect(shade, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {920, 620});
    auto* boxImage = box->gameObject()->AddComponent<Image>();
    boxImage->sprite = SpriteFactory::RoundedRect();
    boxImage->type = Image::Type::Sliced;
    boxImage->color = Color(0.98f, 0.97f, 0.95f, 1.0f);
    AddText(OverlayCanvas::AddRect(box, "Question", {0, 1}, {1, 1}, {-80, 120}, {0, -130}), 60,
            "Enjoying the game?");
    AddText(OverlayCanvas::AddRect(box, "Hint", {0, 1}, {1, 1}, {-80, 80}, {0, -240}), 40,
            "Tap a star to rate it");

    const float rowWidth = RatePopup::kMaxStars * kStarSize + (RatePopup::kMaxStars - 1) * kStarGap;
    for (int i = 0; i < RatePopup::kMaxStars; ++i) {
        const float x = -rowWidth * 0.5f + kStarSize * 0.5f + i * (kStarSize + kStarGap);
        Button* star = AddIconButton(box, "Star" + std::to_string(i + 1), SpriteFactory::Star(),
                                     Color(1.0f, 0.78f, 0.2f, 1.0f), {0.5f, 0.0f},
                                     {kStarSize, kStarSize}, {x, 170});
        const int stars = i + 1;
        star->onClick.AddListener([stars] { RatePopup::Rate(stars); });
        stars_[static_cast<std::size_t>(i)] = star;
    }
    close_ = AddIconButton(box, "CloseButton", SpriteFactory::GetIcon(SpriteFactory::Icon::Cross),
                           Color(0.4f, 0.42f, 0.48f, 1.0f), {1, 1}, {90, 90}, {-70, -70});
    close_->onClick.AddListener([] { RatePopup::Close(); });
    Refresh();
}

void RatePromptView::LateUpdate() { Refresh(); }

void RatePromptView::Refresh() {
    const bool open = RatePopup::isShowing();
    if (panel_->activeSelf() != open) panel_->SetActive(open);
}
