#include "content/scenes/screens/gallery_moment_builder.h"

#include <memory>
#include <string>

#include "content/authoring/scene_builder.h"
#include "content/scenes/screens/level_finish_builder.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "game/level_flow/gallery_moment.h"
#include "game/ui/scale_in_on_show.h"

using namespace engine;
using namespace game;

namespace {

// The title card spans the canvas inside its 48-unit margins.
const Vector2 kTitleSize(984.0f, 130.0f);
constexpr float kMargin = 48.0f;
constexpr int kTitleFont = 72;
constexpr int kTapFont = 48;
// The badge: three stars on a white pill, about as wide as a place's frame
// when the whole wall is in view on a portrait screen.
const Vector2 kBadgeSize(216.0f, 80.0f);
constexpr float kBadgeStar = 60.0f;
constexpr float kBadgeStarStep = 64.0f;
constexpr const char* kTitle = "Added to your gallery!";
constexpr const char* kTapLine = "Tap to continue";

// A white rounded card on its soft shadow, taking no touches of its own.
Transform* Card(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                Vector2 size, int corner) {
    RectTransform* group = SceneBuilder::Element(name, parent, anchor, position, size);
    ScreenStyle::Rounded(
        SceneBuilder::Element("Shadow", group, ScreenStyle::kCentre, Vector2(0.0f, -10.0f), size),
        ScreenStyle::kShadow, corner)
        ->raycastTarget = false;
    ScreenStyle::Rounded(
        SceneBuilder::Element("Card", group, ScreenStyle::kCentre, Vector2::zero(), size),
        Color::white(), corner)
        ->raycastTarget = false;
    return group;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, Vector2 anchor,
            Vector2 position, Vector2 size, int fontSize, bool bold) {
    Text* label = ScreenStyle::AddLabel(parent, name, text, anchor, position, size, fontSize);
    label->color = ScreenStyle::kInk;
    label->raycastTarget = false;
    if (bold) label->font = ScreenStyle::BoldFont();
    return label;
}

void BuildTitle(Transform* panel) {
    Transform* card = Card(panel, "GalleryTitleCard", ScreenStyle::kTop,
                           Vector2(0.0f, -kMargin - 0.5f * kTitleSize.y), kTitleSize, 48);
    card->gameObject()->AddComponent<ScaleInOnShow>();
    Label(card, "GalleryTitle", kTitle, ScreenStyle::kCentre, Vector2::zero(), kTitleSize,
          kTitleFont, true);
}

// The glow round the place's frame: a violet rounded ring, sized to the
// frame on the screen every frame.
RectTransform* BuildGlow(Transform* panel) {
    RectTransform* glow = SceneBuilder::Element("GalleryGlow", panel, ScreenStyle::kCentre,
                                                Vector2::zero(), Vector2(100.0f, 100.0f));
    Image* ring = SceneBuilder::AddImage(glow, ScreenStyle::kAccent);
    ring->sprite = SpriteFactory::RoundedRectFrame(24, 10);
    ring->type = Image::Type::Sliced;
    ring->raycastTarget = false;
    return glow;
}

RectTransform* BuildBadge(Transform* panel, GalleryMoment& moment) {
    auto* badge = static_cast<RectTransform*>(
        Card(panel, "GalleryStars", ScreenStyle::kCentre, Vector2::zero(), kBadgeSize, 40));
    for (int i = 0; i < 3; ++i) {
        const Vector2 at(static_cast<float>(i - 1) * kBadgeStarStep, 0.0f);
        Transform* slot = ScreenStyle::Picture(badge, "WallStarSlot", ScreenStyle::kCentre, at,
                                               Vector2(kBadgeStar, kBadgeStar),
                                               ScreenStyle::kStarSlot, SpriteFactory::Star(128))
                              ->transform();
        Transform* star = ScreenStyle::Picture(slot, "WallStar", ScreenStyle::kCentre,
                                               Vector2(0.0f, 0.0f), Vector2(kBadgeStar, kBadgeStar),
                                               ScreenStyle::kStarRim, SpriteFactory::Star(128))
                              ->transform();
        ScreenStyle::Picture(star, "Gold", ScreenStyle::kCentre, Vector2(0.0f, 1.5f),
                             Vector2(kBadgeStar * 0.86f, kBadgeStar * 0.86f),
                             ScreenStyle::kStarGold, SpriteFactory::Star(128));
        star->SetLocalScale(Vector3::zero());
        star->gameObject()->SetActive(false);
        moment._Stars.emplace_back(star);
    }
    return badge;
}

}  // namespace

GalleryMoment* GalleryMomentBuilder::Build(Transform* canvas) {
    RectTransform* panel = SceneBuilder::Stretched("GalleryMoment", canvas);
    // Clear, but it takes the tap anywhere on the screen.
    Button* tap = SceneBuilder::AddButton(panel, "", Color(1.0f, 1.0f, 1.0f, 0.0f));
    auto* moment = panel->gameObject()->AddComponent<GalleryMoment>();
    tap->onClick.AddPersistentCall(moment, &GalleryMoment::Tap);
    moment->_FrameSide = LevelFinishBuilder::kFrameSide;
    // Just under the place's frame, over the gap to the one below, so the
    // badge never hides the bottom of the new piece.
    moment->_BadgeBelow = -0.62f * LevelFinishBuilder::kGalleryStep.y;
    moment->_Glow = BuildGlow(panel);
    moment->_StarBadge = BuildBadge(panel, *moment);
    BuildTitle(panel);
    moment->_TapLine =
        Label(panel, "GalleryTapLine", kTapLine, ScreenStyle::kBottom,
              Vector2(0.0f, kMargin + 50.0f), Vector2(900.0f, 100.0f), kTapFont, true);
    ScreenStyle::Hidden(panel->gameObject());
    return moment;
}
