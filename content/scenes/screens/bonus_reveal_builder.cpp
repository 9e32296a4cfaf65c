/*
 * Assembles the panel that ends a bonus level and turns bonus levels into small textures for it.
 * Build makes the hierarchy, hidden and with nothing revealed yet, and returns the few pieces that
 * change later. Wire must follow it, since it passes those pieces to the display and binds the
 * Continue press. Pictures stands apart from both: it reads level data alone, and Build puts none
 * of its sprites on the reveal image.
 */
#include "content/scenes/screens/bonus_reveal_builder.h"

#include <algorithm>
#include <string>

#include "content/authoring/scene_builder.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "engine/math/color32.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "game/level_flow/game_manager.h"
#include "game/ui/scale_in_on_show.h"
#include "game/ui/ui_manager.h"

using namespace engine;
using namespace game;

namespace {

// The card as wide as the result's (900 of the 1080 canvas), a little
// shorter, under the coin counter's row.
const Vector2 kCardSize(900.0f, 1100.0f);
// Lowered by 20, so the card's edges lie 530 above and 570 below the centre of the panel.
const Vector2 kCardPosition(0.0f, -20.0f);
constexpr int kCardCorner = 56;
const Color kGold(1.0f, 0.788f, 0.235f, 1.0f);
// The part still hidden shows as a pale lilac silhouette.
const Color kHidden(0.902f, 0.875f, 0.941f, 1.0f);
// Small enough to beat at 1.2 times its size between the subtitle and
// Continue.
const Vector2 kPictureSize(460.0f, 460.0f);
// Measured from the card's centre. At 1.2 times its size the 500-unit rim is 600 high and reaches
// from 290 down to -310, while the subtitle ends at 335 and the pill starts at -335. A larger
// picture or a stronger beat would run into one of them.
constexpr float kPictureY = -10.0f;
const Vector2 kContinueSize(560.0f, 150.0f);

// Text lets touches through, so a press on the word Continue reaches the button beneath it.
Text* Label(Transform* parent, const std::string& name, const std::string& text, Vector2 anchor,
            Vector2 position, Vector2 size, int fontSize, Color color) {
    Text* label = ScreenStyle::AddLabel(parent, name, text, anchor, position, size, fontSize);
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// Sliced drawing keeps the corners at their own radius while the middle stretches, so one small
// sprite serves a card of any size.
Image* Rounded(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
               Vector2 size, Color color, int corner) {
    Image* image =
        SceneBuilder::AddImage(SceneBuilder::Element(name, parent, anchor, position, size), color);
    image->sprite = SpriteFactory::RoundedRect(corner);
    image->type = Image::Type::Sliced;
    image->raycastTarget = false;
    return image;
}

// The level's picture, one texel per cell (drawn without smoothing, so the
// cells stay crisp), clear where the picture has no cell.
std::shared_ptr<Sprite> CellPicture(const LevelData& level) {
    // A level without cells still gets a texture of one clear texel. The loops below use the
    // unclamped counts, so they then do nothing.
    const int columns = std::max(level.columns(), 1);
    const int rows = std::max(level.rows(), 1);
    auto texture = std::make_shared<Texture2D>(columns, rows, Color32{0, 0, 0, 0});
    texture->filterMode = Texture2D::Filter::Point;
    for (int row = 0; row < level.rows(); ++row) {
        for (int column = 0; column < level.columns(); ++column) {
            // A negative index means the picture has no cell here, and the texel keeps the clear
            // colour it was created with.
            const int index = level.PaletteIndexOf(level.CellAt(column, row));
            if (index < 0) continue;
            // Texture rows count from the bottom, picture rows from the top.
            texture->SetPixel(column, rows - 1 - row,
                              Color32(level.palette[static_cast<std::size_t>(index)].colour));
        }
    }
    texture->Apply();
    return Sprite::Create(texture);
}

}  // namespace

BonusRevealBuilder::Parts BonusRevealBuilder::Build(Transform* displayItems,
                                                    const Transform& coinCounter) {
    // Children are drawn in the order they are added, so each step below also decides what lies on
    // top.
    Parts bonus;
    RectTransform* panel = SceneBuilder::Stretched("BonusPanel", displayItems);
    panel->SetSiblingIndex(coinCounter.GetSiblingIndex());
    // The veil takes the touches meant for the gallery behind it.
    SceneBuilder::AddImage(panel, ScreenStyle::kVeil);
    bonus.panel = ScreenStyle::Hidden(panel->gameObject());
    RectTransform* group = SceneBuilder::Element("BonusCardGroup", panel, ScreenStyle::kCentre,
                                                 kCardPosition, kCardSize);
    // The scaling sits on the group rather than the panel, so shadow and card grow as one while
    // the veil covers the screen at full size.
    group->gameObject()->AddComponent<ScaleInOnShow>();
    // As large as the card but 16 lower, so just a strip along the bottom edge shows. It has to
    // come before the card to lie behind it.
    Rounded(group, "CardShadow", ScreenStyle::kCentre, Vector2(0.0f, -16.0f), kCardSize,
            ScreenStyle::kShadow, kCardCorner);
    Transform* card = Rounded(group, "Card", ScreenStyle::kCentre, Vector2(0.0f, 0.0f), kCardSize,
                              Color::white(), kCardCorner)
                          ->transform();
    Label(card, "Title", "Bonus Picture!", ScreenStyle::kTop, Vector2(0.0f, -100.0f),
          Vector2(800.0f, 110.0f), 80, ScreenStyle::kInk);
    Label(card, "Subtitle", "Every level you play reveals more of it", ScreenStyle::kTop,
          Vector2(0.0f, -185.0f), Vector2(820.0f, 60.0f), 38, ScreenStyle::kAccent);
    RectTransform* frame = SceneBuilder::Element("BonusPictureFrame", card, ScreenStyle::kCentre,
                                                 Vector2(0.0f, kPictureY), kPictureSize);
    // Sits on the frame itself, so it lies behind the frame's children and shows wherever the
    // reveal has not reached.
    Image* hidden = SceneBuilder::AddImage(frame, kHidden);
    hidden->raycastTarget = false;
    bonus.reveal =
        SceneBuilder::AddImage(SceneBuilder::Stretched("BonusRevealImg", frame), Color::white());
    bonus.reveal->raycastTarget = false;
    // The fill amount is the share of the height on show: at 0 nothing is drawn, at 0.4 a band 184
    // of the 460 units high.
    bonus.reveal->type = Image::Type::Filled;
    bonus.reveal->fillMethod = Image::FillMethod::Vertical;
    bonus.reveal->fillAmount = 0.0f;
    RectTransform* pill = SceneBuilder::Element("BonusContinueBtn", card, ScreenStyle::kBottom,
                                                Vector2(0.0f, 140.0f), kContinueSize);
    bonus.continueBtn = SceneBuilder::AddButton(pill, "", ScreenStyle::kAccent);
    // 75 is half the pill's height of 150, which makes its ends full half circles.
    bonus.continueBtn->GetComponent<Image>()->sprite = SpriteFactory::RoundedRect(75);
    Label(pill, "Label", "Continue", ScreenStyle::kCentre, Vector2(0.0f, 0.0f), kContinueSize, 60,
          Color::white());
    // Hidden on its own as well as through the panel, so showing the panel does not bring up
    // Continue. The pill has to be activated separately, which is why Wire hands its object over
    // too.
    ScreenStyle::Hidden(pill->gameObject());
    // A gold rim round the picture marks the prize, and beats with it.
    Image* rim = SceneBuilder::AddImage(
        SceneBuilder::Element("PictureRim", frame, ScreenStyle::kCentre, Vector2(0.0f, 0.0f),
                              kPictureSize + Vector2(40.0f, 40.0f)),
        kGold);
    rim->sprite = SpriteFactory::RoundedRectFrame(28, 14);
    rim->type = Image::Type::Sliced;
    rim->raycastTarget = false;
    return bonus;
}

std::vector<std::shared_ptr<Sprite>> BonusRevealBuilder::Pictures(
    const std::vector<LevelBlueprint>& levels) {
    std::vector<std::shared_ptr<Sprite>> pictures;
    // Positions in the result count bonus levels alone: if the second and fourth levels are the
    // bonus ones, their pictures are at 0 and 1. Each call draws new textures.
    for (const LevelBlueprint& level : levels) {
        if (level.data.bonus) pictures.push_back(CellPicture(level.data));
    }
    return pictures;
}

// Needs the parts of a finished Build, because the button is dereferenced without a check. The
// click is bound to this very controller.
void BonusRevealBuilder::Wire(const Parts& bonus, UIManager& display, GameManager& controller) {
    display._BonusPanel = bonus.panel;
    display._BonusRevealImg = bonus.reveal;
    display._BonusContinueBtn = bonus.continueBtn->gameObject();
    bonus.continueBtn->onClick.AddPersistentCall(&controller, &GameManager::GoToNextLevel);
}
