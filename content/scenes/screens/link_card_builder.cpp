/*
 * Builds the link card as a small tree of interface objects and hands back the parts its owner has
 * to drive. The veil is the root and fills the parent; a group inside it holds the shadow and the
 * white card, and the texts, address box and pills hang from the card. Nothing is connected here:
 * the address starts empty and neither pill has a click handler, so the owner fills in both
 * through the returned Parts before it shows the card.
 */
#include "content/scenes/screens/link_card_builder.h"

#include "content/authoring/scene_builder.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/scale_in_on_show.h"

using namespace engine;
using namespace game;

namespace {

// 860 wide as the yes-or-no cards, tall enough for an address of two lines.
const Vector2 kCardSize(860.0f, 720.0f);
constexpr int kCardCorner = 56;
const Vector2 kAddressSize(760.0f, 150.0f);
constexpr int kAddressCorner = 32;
const Color kAddressBox{0.949f, 0.933f, 0.973f, 1.0f};
// With centres 200 either side of the middle, the pills cover 20 to 380 each way: 40 between them,
// and 50 left to the card's edge at 430.
const Vector2 kPillSize(360.0f, 140.0f);
constexpr float kPillX = 200.0f;
constexpr float kPillY = 120.0f;

// Lines are 760 wide, 50 in from each side of the card. The y counts from the card's top edge, so
// lower lines have more negative values.
Text* CardText(Transform* card, const char* name, const char* text, float y, float height,
               int fontSize) {
    Text* label = ScreenStyle::AddLabel(card, name, text, ScreenStyle::kTop, Vector2(0.0f, y),
                                        Vector2(kCardSize.x - 100.0f, height), fontSize);
    label->color = ScreenStyle::kInk;
    return label;
}

}  // namespace

LinkCardBuilder::Parts LinkCardBuilder::Build(Transform* parent) {
    RectTransform* veil = SceneBuilder::Stretched("LinkCard", parent);
    // The veil takes every touch meant for what lies under the card.
    SceneBuilder::AddImage(veil, ScreenStyle::kVeil);
    RectTransform* group =
        SceneBuilder::Element("CardGroup", veil, ScreenStyle::kCentre, Vector2::zero(), kCardSize);
    // Sits on the group, below the veil, so card and shadow scale as one while the veil keeps
    // covering the screen.
    group->gameObject()->AddComponent<ScaleInOnShow>();
    // Made before the card, because later siblings are drawn over earlier ones; 16 lower, it shows
    // as a rim under the card.
    ScreenStyle::Rounded(SceneBuilder::Element("CardShadow", group, ScreenStyle::kCentre,
                                               Vector2(0.0f, -16.0f), kCardSize),
                         ScreenStyle::kShadow, kCardCorner)
        ->raycastTarget = false;
    RectTransform* card =
        SceneBuilder::Element("Card", group, ScreenStyle::kCentre, Vector2::zero(), kCardSize);
    ScreenStyle::Rounded(card, Color::white(), kCardCorner);
    CardText(card, "Title", "Open this link", -100.0f, 110.0f, 64)->font = ScreenStyle::BoldFont();
    CardText(card, "Message", "No browser could be opened here. Copy the address to visit it.",
             -235.0f, 130.0f, 40);

    RectTransform* box = SceneBuilder::Element("AddressBox", card, ScreenStyle::kTop,
                                               Vector2(0.0f, -400.0f), kAddressSize);
    ScreenStyle::Rounded(box, kAddressBox, kAddressCorner)->raycastTarget = false;
    Parts parts;
    parts.address = ScreenStyle::AddLabel(box, "Address", "", ScreenStyle::kCentre, Vector2::zero(),
                                          kAddressSize - Vector2(40.0f, 20.0f), 36);
    parts.address->color = ScreenStyle::kInk;
    parts.address->raycastTarget = false;

    parts.copyBtn = ScreenStyle::AddPill(card, "CopyLinkBtn", "Copy", ScreenStyle::kBottom,
                                         Vector2(-kPillX, kPillY), kPillSize, ScreenStyle::kAccent);
    parts.copyLabel = parts.copyBtn->GetComponentInChildren<Text>(true);
    parts.closeBtn =
        ScreenStyle::AddPill(card, "CloseLinkBtn", "Close", ScreenStyle::kBottom,
                             Vector2(kPillX, kPillY), kPillSize, ScreenStyle::kSecondary);
    // Hiding the root takes veil and card away together, so an unseen card blocks no touches.
    parts.card = ScreenStyle::Hidden(veil->gameObject());
    return parts;
}
