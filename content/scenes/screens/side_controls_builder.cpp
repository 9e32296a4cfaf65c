#include "content/scenes/screens/side_controls_builder.h"

#include <memory>
#include <string>

#include "content/authoring/scene_builder.h"
#include "content/scenes/screens/confirmation_builder.h"
#include "content/scenes/screens/fill_item_icons.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

using Icon = SpriteFactory::Icon;

const Vector2 kTopRight(1.0f, 1.0f);
const Vector2 kBottomLeft(0.0f, 0.0f);
const Vector2 kBottomRight(1.0f, 0.0f);
// A 128-unit circle over a label 200 wide: the column's centre is 148 units
// from the edge, so the label keeps the 48-unit margin.
constexpr float kDiameter = 128.0f;
constexpr float kColumnX = 148.0f;
const Vector2 kLabelSize(200.0f, 44.0f);
constexpr float kLabelGap = 26.0f;
constexpr float kIconSize = 76.0f;
// Circle, gap and label take 198 units: 20 more between one button's label
// and the next one's circle.
constexpr float kRowStep = 218.0f;
// The top group starts under the coin counter (which ends 170 units down),
// level with the stage row, and its second button ends above the mould.
constexpr float kTopFirstY = -290.0f;
// The bottom groups stand on the 48-unit margin, label and all.
constexpr float kBottomFirstY = 48.0f + 44.0f + kLabelGap + kDiameter * 0.5f;
// The video mark on Skip, over the circle's upper right.
constexpr float kBadgeSize = 56.0f;

struct Look {
    const char* name;
    const char* label;
    std::shared_ptr<Sprite> icon;
    Color colour;
};

std::shared_ptr<Sprite> Mark(Icon icon) { return SpriteFactory::GetIcon(icon, 128); }

// One round button: a shadow a shade darker under a circle of its colour,
// a white icon on the circle and its label in ink under it. The label is
// the button's own, so the player reads the control by it.
Button* RoundButton(Transform* parent, const Look& look, Vector2 anchor, Vector2 position) {
    const Vector2 size(kDiameter, kDiameter);
    Image* shadow =
        SceneBuilder::AddImage(SceneBuilder::Element(std::string(look.name) + "Shadow", parent,
                                                     anchor, position + Vector2(0.0f, -8.0f), size),
                               Color::Lerp(look.colour, ScreenStyle::kInk, 0.35f));
    shadow->sprite = SpriteFactory::Circle(256);
    shadow->raycastTarget = false;
    RectTransform* circle = SceneBuilder::Element(look.name, parent, anchor, position, size);
    Button* button = SceneBuilder::AddButton(circle, "", look.colour);
    Image* face = button->GetComponent<Image>();
    face->sprite = SpriteFactory::Circle(256);
    face->type = Image::Type::Simple;
    Image* icon = SceneBuilder::AddImage(
        SceneBuilder::Element("Icon", circle, ScreenStyle::kCentre, Vector2::zero(),
                              Vector2(kIconSize, kIconSize)),
        Color::white());
    icon->sprite = look.icon;
    icon->raycastTarget = false;
    Text* label =
        ScreenStyle::AddLabel(circle, "Label", look.label, Vector2(0.5f, 0.0f),
                              Vector2(0.0f, -kLabelGap - kLabelSize.y * 0.5f), kLabelSize, 34);
    label->color = ScreenStyle::kInk;
    label->font = ScreenStyle::BoldFont();
    return button;
}

// Skip is paid with a video: a small white disc with a play mark says so.
void AddVideoBadge(Button* button) {
    RectTransform* badge =
        SceneBuilder::Element("VideoMark", button->transform(), kTopRight, Vector2(-10.0f, -10.0f),
                              Vector2(kBadgeSize, kBadgeSize));
    Image* disc = SceneBuilder::AddImage(badge, Color::white());
    disc->sprite = SpriteFactory::Circle(128);
    disc->raycastTarget = false;
    Image* play =
        SceneBuilder::AddImage(SceneBuilder::Element("Play", badge, ScreenStyle::kCentre,
                                                     Vector2(2.0f, 0.0f), Vector2(34.0f, 34.0f)),
                               ScreenStyle::kAccent);
    play->sprite = SpriteFactory::GetIcon(Icon::Play, 64);
    play->raycastTarget = false;
}

}  // namespace

SideControlsBuilder::Parts SideControlsBuilder::Build(Transform* items, Transform* fillControls,
                                                      Transform* canvas) {
    Parts parts;
    parts.restartBtn =
        RoundButton(items, {"RestartBtn", "Restart", Mark(Icon::SkipBack), ScreenStyle::kSecondary},
                    kTopRight, Vector2(-kColumnX, kTopFirstY));
    parts.retryBtn =
        RoundButton(items, {"RetryBtn", "Retry", Mark(Icon::Replay), ScreenStyle::kSecondary},
                    kTopRight, Vector2(-kColumnX, kTopFirstY - kRowStep));
    parts.skipBtn =
        RoundButton(items, {"SkipBtn", "Skip", Mark(Icon::SkipForward), ScreenStyle::kAccent},
                    kBottomRight, Vector2(-kColumnX, kBottomFirstY));
    AddVideoBadge(parts.skipBtn);
    // Above Skip, as Free Play stands above Reset (a third row on either
    // side would reach the mould). The stage's next step shows in the same
    // place once the pouring is far enough, and the shapes give way to it;
    // they go with the other fill controls when the pouring ends.
    parts.shapesBtn = RoundButton(
        fillControls, {"ShapesBtn", "Shapes", FillItemIcons::ShapesMark(), ScreenStyle::kAccent},
        kBottomRight, Vector2(-kColumnX, kBottomFirstY + kRowStep));
    parts.customDesignBtn = RoundButton(
        items, {"CustomDesignBtn", "Free Play", Mark(Icon::Brush), ScreenStyle::kAccent},
        kBottomLeft, Vector2(kColumnX, kBottomFirstY + kRowStep));
    parts.resetBtn =
        RoundButton(items, {"ResetBtn", "Reset", Mark(Icon::Power), ScreenStyle::kWarning},
                    kBottomLeft, Vector2(kColumnX, kBottomFirstY));
    parts.confirmSkipBtn =
        ConfirmationBuilder::Build(
            canvas,
            {"SkipConfirm", "Skip this level?", "Watch a short video and go on to the next level.",
             "Watch", ScreenStyle::kAccent},
            parts.skipBtn)
            .yesBtn;
    parts.confirmResetBtn =
        ConfirmationBuilder::Build(
            canvas,
            {"ResetConfirm", "Reset the game?",
             "The game starts again from your saved progress; this try is lost.", "Reset",
             ScreenStyle::kWarning},
            parts.resetBtn)
            .yesBtn;
    return parts;
}
