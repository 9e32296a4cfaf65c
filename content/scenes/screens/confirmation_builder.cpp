/*
 * Builds a yes-or-no dialog on the canvas and connects its opening and closing. The veil is the
 * root: it carries the ConfirmationCard that the button calls go to, and hiding it hides
 * everything below. Inside it, a group scales in with the shadow and the card, which holds the
 * texts and pills. The caller adds the effect of a yes to the returned button afterwards.
 */
#include "content/scenes/screens/confirmation_builder.h"

#include "content/authoring/scene_builder.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "game/ui/confirmation_card.h"
#include "game/ui/scale_in_on_show.h"

using namespace engine;
using namespace game;

namespace {

// 860 x 600 of the 1080 x 1920 canvas: the two pills of 360 sit 40 apart
// with 50 of card either side.
const Vector2 kCardSize(860.0f, 600.0f);
constexpr int kCardCorner = 56;
const Vector2 kPillSize(360.0f, 140.0f);
// Half a pill (180) plus half the gap (20), used with either sign to mirror the pills about the
// card's middle.
constexpr float kPillX = 200.0f;
constexpr float kPillY = 120.0f;
// Half the pill height of 140, for fully round ends.
constexpr int kPillCorner = 70;

// y runs down from the card's top edge to the middle of the text, so it is negative. The width
// leaves 50 free on either side.
Text* CardText(Transform* card, const char* name, const std::string& text, float y, float height,
               int fontSize) {
    Text* label = ScreenStyle::AddLabel(card, name, text, ScreenStyle::kTop, Vector2(0.0f, y),
                                        Vector2(kCardSize.x - 100.0f, height), fontSize);
    label->color = ScreenStyle::kInk;
    return label;
}

// A pill with its darker shadow under it, so it reads as pressable.
Button* Pill(Transform* card, const std::string& name, const std::string& label, float x,
             Color colour) {
    // The shadow is a sibling added before the pill, since as a child it would be drawn over it.
    // It lies 10 lower, in the pill's colour taken 35% of the way to ink, and ignores touches.
    const Vector2 position(x, kPillY);
    ScreenStyle::Rounded(SceneBuilder::Element(name + "Shadow", card, ScreenStyle::kBottom,
                                               position + Vector2(0.0f, -10.0f), kPillSize),
                         Color::Lerp(colour, ScreenStyle::kInk, 0.35f), kPillCorner)
        ->raycastTarget = false;
    RectTransform* pill =
        SceneBuilder::Element(name, card, ScreenStyle::kBottom, position, kPillSize);
    Button* button = SceneBuilder::AddButton(pill, "", colour);
    button->GetComponent<Image>()->sprite = SpriteFactory::RoundedRect(kPillCorner);
    Text* text = ScreenStyle::AddLabel(pill, "Label", label, ScreenStyle::kCentre, Vector2::zero(),
                                       kPillSize, 52);
    text->color = Color::white();
    text->font = ScreenStyle::BoldFont();
    return button;
}

}  // namespace

ConfirmationBuilder::Parts ConfirmationBuilder::Build(Transform* canvas, const Question& question,
                                                      Button* opener) {
    // The question's name becomes the name of the root object, which tells several dialogs on one
    // canvas apart.
    RectTransform* veil = SceneBuilder::Stretched(question.name, canvas);
    SceneBuilder::AddImage(veil, ScreenStyle::kVeil);
    Parts parts;
    parts.card = veil->gameObject()->AddComponent<ConfirmationCard>();
    RectTransform* group =
        SceneBuilder::Element("CardGroup", veil, ScreenStyle::kCentre, Vector2::zero(), kCardSize);
    group->gameObject()->AddComponent<ScaleInOnShow>();
    ScreenStyle::Rounded(SceneBuilder::Element("CardShadow", group, ScreenStyle::kCentre,
                                               Vector2(0.0f, -16.0f), kCardSize),
                         ScreenStyle::kShadow, kCardCorner)
        ->raycastTarget = false;
    RectTransform* card =
        SceneBuilder::Element("Card", group, ScreenStyle::kCentre, Vector2::zero(), kCardSize);
    ScreenStyle::Rounded(card, Color::white(), kCardCorner);
    CardText(card, "Title", question.title, -110.0f, 110.0f, 72)->font = ScreenStyle::BoldFont();
    // The message covers 185 to 335 below the top edge and the pills begin at 410, so a longer
    // text has 75 units to spare.
    CardText(card, "Message", question.message, -260.0f, 150.0f, 44);
    parts.noBtn = Pill(card, "NoBtn", "Not now", -kPillX, ScreenStyle::kSecondary);
    parts.yesBtn = Pill(card, "YesBtn", question.yesLabel, kPillX, question.yesColour);
    // Both answers close the card, and No does nothing more. Close is already bound to Yes when
    // the caller adds its own call.
    parts.noBtn->onClick.AddPersistentCall(parts.card, &ConfirmationCard::Close);
    parts.yesBtn->onClick.AddPersistentCall(parts.card, &ConfirmationCard::Close);
    // The opener must exist before this runs, as it is used unchecked.
    opener->onClick.AddPersistentCall(parts.card, &ConfirmationCard::Open);
    ScreenStyle::Hidden(veil->gameObject());
    return parts;
}
