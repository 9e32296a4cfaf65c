#include "content/scenes/screens/tutorial_builder.h"

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/authoring/scene_builder.h"
#include "content/prefabs/ball_palette.h"
#include "content/prefabs/hint_sprites.h"
#include "content/scenes/screens/hint_motion.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "game/ui/fill_prefab_item.h"
#include "game/ui/scale_in_on_show.h"
#include "game/ui/tutorial_manager.h"

using namespace engine;
using namespace game;

namespace {

using Kind = HintMotion::Kind;

const Vector2 kHandSize(170.0f, 170.0f);
const Vector2 kToolSize(170.0f, 170.0f);
const Vector2 kRingSize(130.0f, 130.0f);
constexpr int kLineFont = 40;
// Where a line stands over the lower part of the level screen while a tool
// is worked: between the side columns, under the mould.
const Vector2 kToolLinePosition(0.0f, 300.0f);
const Vector2 kToolLineSize(600.0f, 96.0f);
// The tools are worked across the middle of the piece.
const Vector2 kToolFrom(-200.0f, -40.0f);
const Vector2 kToolTo(200.0f, -40.0f);
// The Help button stands beside the settings gear, left of the title and
// above the stage row.
const Vector2 kHelpPosition(262.0f, -112.0f);
constexpr float kHelpDiameter = 120.0f;
constexpr float kShapesHandTilt = 55.0f;
constexpr float kMapHandTilt = 45.0f;
// The paged tutorial's card.
const Vector2 kCardSize(900.0f, 1180.0f);
const Vector2 kPictureSize(340.0f, 340.0f);

struct Page {
    const char* title;
    const char* text;
};

// The level from the first colour to the stars, one card a step.
constexpr Page kPages[] = {
    {"How to play", "Fill the mould with coloured balls so that it looks like the picture."},
    {"Pick a colour", "Swipe the wheel until the pin shows the colour you want."},
    {"Pour",
     "Hold your finger on the piece until the cup tilts, then drag it over the part of "
     "that colour."},
    {"Melt", "Tap Melt, then drag the iron over the balls to melt them into paint."},
    {"Clean", "Tap Clean and drag the blower to sweep away what is left."},
    {"Stars", "Tap Finish: the closer your colours are to the picture, the more stars you earn."},
};
constexpr int kLastPage = static_cast<int>(std::size(kPages)) - 1;

// A hint: hidden until its moment, growing in when it shows.
RectTransform* HintRoot(const std::string& name, Transform* parent) {
    RectTransform* root = SceneBuilder::Stretched(name, parent);
    root->gameObject()->AddComponent<ScaleInOnShow>();
    return root;
}

Image* Picture(Transform* parent, const std::string& name, Vector2 size,
               std::shared_ptr<Sprite> sprite, Vector2 pivot = ScreenStyle::kCentre) {
    Image* image = ScreenStyle::Picture(parent, name, ScreenStyle::kCentre, Vector2::zero(), size,
                                        Color::white(), std::move(sprite));
    image->rectTransform()->SetPivot(pivot);
    return image;
}

// The hand, its fingertip at the gesture's point, over whatever it holds;
// the hint acts the gesture out with it while it shows.
// `tilt` turns the hand about its fingertip (degrees, clockwise), for a
// hint whose hand would otherwise cover the label of what it points at.
void AddHand(RectTransform* hint, Transform* parent, Kind kind, Vector2 from, Vector2 to,
             std::shared_ptr<Sprite> held = nullptr, float tilt = 0.0f) {
    RectTransform* body =
        SceneBuilder::Element("Gesture", parent, ScreenStyle::kCentre, from, Vector2::zero());
    if (held) Picture(body, "Tool", kToolSize, std::move(held));
    HintMotion::Gesture gesture{kind, body, nullptr, from, to};
    if (kind == Kind::PressAndDrag) {
        // The ring fills as the level's own fire timer does while the
        // finger holds.
        Image* ring = Picture(body, "Ring", kRingSize, SpriteFactory::Ring(256, 0.22f));
        ring->color = ScreenStyle::kAccent;
        ring->type = Image::Type::Filled;
        ring->fillMethod = Image::FillMethod::Radial360;
        ring->fillOrigin = static_cast<int>(Image::Origin360::Top);
        gesture.ring = ring;
    }
    Picture(body, "Hand", kHandSize, HintSprites::Hand(), HintSprites::kFingertip)
        ->transform()
        ->SetLocalEulerAngles(Vector3(0.0f, 0.0f, -tilt));
    HintMotion::Write(*hint->gameObject(), gesture);
}

void AddLine(Transform* parent, const std::string& text, Vector2 anchor, Vector2 position,
             Vector2 size, int fontSize = kLineFont) {
    RectTransform* line = SceneBuilder::Element("Line", parent, anchor, position, size);
    ScreenStyle::AddNote(line, text, fontSize);
}

GameObject* BuildColourHint(GameObject* colorWheel) {
    RectTransform* hint = HintRoot("ColorSelectTut", colorWheel->transform());
    // Along the slots at the top of the wheel, under the pin.
    AddHand(hint, hint, Kind::Swipe, Vector2(-170.0f, 150.0f), Vector2(170.0f, 150.0f));
    AddLine(hint, "Swipe to pick a colour", ScreenStyle::kCentre, Vector2(0.0f, -150.0f),
            Vector2(480.0f, 90.0f));
    return ScreenStyle::Hidden(hint->gameObject());
}

GameObject* BuildDragHint(Transform* levelControls) {
    RectTransform* hint = HintRoot("DragTutorialPanel", levelControls);
    // The line in the left column under the fill percentage, beside the
    // target circle; the hand on the middle of the piece, where the cup
    // comes.
    AddLine(hint, "Hold and drag", Vector2(0.0f, 1.0f), Vector2(218.0f, -560.0f),
            Vector2(340.0f, 96.0f));
    AddHand(hint, hint, Kind::PressAndDrag, Vector2(0.0f, 40.0f), Vector2(150.0f, 190.0f));
    return ScreenStyle::Hidden(hint->gameObject());
}

GameObject* BuildToolHint(const std::string& name, Transform* canvas, const std::string& text,
                          std::shared_ptr<Sprite> tool) {
    RectTransform* hint = HintRoot(name, canvas);
    AddHand(hint, hint, Kind::Drag, kToolFrom, kToolTo, std::move(tool));
    AddLine(hint, text, ScreenStyle::kBottom, kToolLinePosition, kToolLineSize);
    return ScreenStyle::Hidden(hint->gameObject());
}

GameObject* BuildZenHint(Transform* canvas, TutorialManager* manager) {
    RectTransform* hint = HintRoot("ZenModeTutorial", canvas);
    AddLine(hint, "Pour any colours you like", ScreenStyle::kTop, Vector2(0.0f, -470.0f),
            Vector2(600.0f, 96.0f));
    Button* ok =
        ScreenStyle::AddPill(hint, "GotItBtn", "Got it", ScreenStyle::kTop, Vector2(0.0f, -590.0f),
                             Vector2(260.0f, 120.0f), ScreenStyle::kAccent);
    ok->onClick.AddPersistentCall(manager, &TutorialManager::CompleteZenModeTutorial);
    return ScreenStyle::Hidden(hint->gameObject());
}

// A calm round button with a white icon on it.
Button* RoundIconButton(Transform* parent, const std::string& name, Vector2 anchor,
                        Vector2 position, float diameter, std::shared_ptr<Sprite> icon) {
    RectTransform* element =
        SceneBuilder::Element(name, parent, anchor, position, Vector2(diameter, diameter));
    Button* button = SceneBuilder::AddButton(element, "", ScreenStyle::kSecondary);
    Image* face = button->GetComponent<Image>();
    face->sprite = SpriteFactory::Circle(256);
    face->type = Image::Type::Simple;
    ScreenStyle::Picture(element, "Icon", ScreenStyle::kCentre, Vector2::zero(),
                         Vector2(diameter * 0.55f, diameter * 0.55f), Color::white(),
                         std::move(icon));
    return button;
}

// A picture for each page, from the hints' own drawings and the palette.
void AddPagePicture(Transform* page, int index) {
    RectTransform* frame = SceneBuilder::Element("Picture", page, ScreenStyle::kTop,
                                                 Vector2(0.0f, -400.0f), kPictureSize);
    const std::vector<BallPalette::Entry>& palette = BallPalette::Entries();
    auto ball = [&](int colour, Vector2 at, float size) {
        ScreenStyle::Picture(frame, "Ball", ScreenStyle::kCentre, at, Vector2(size, size),
                             palette[colour % palette.size()].colour, SpriteFactory::Circle(256));
    };
    switch (index) {
        case 0:
            for (int i = 0; i < 5; ++i) {
                ball(i, Vector2(-120.0f + 60.0f * i, (i % 2) * 50.0f - 20.0f), 110.0f);
            }
            break;
        case 1:
            for (int i = 0; i < 5; ++i) ball(i, Vector2(-140.0f + 70.0f * i, 60.0f), 70.0f);
            Picture(frame, "Hand", kHandSize, HintSprites::Hand(), HintSprites::kFingertip)
                ->rectTransform()
                ->SetAnchoredPosition(Vector2(0.0f, 40.0f));
            break;
        case 2: {
            Image* ring = Picture(frame, "Ring", kRingSize, SpriteFactory::Ring(256, 0.22f));
            ring->color = ScreenStyle::kAccent;
            ring->rectTransform()->SetAnchoredPosition(Vector2(0.0f, 80.0f));
            Picture(frame, "Hand", kHandSize, HintSprites::Hand(), HintSprites::kFingertip)
                ->rectTransform()
                ->SetAnchoredPosition(Vector2(0.0f, 80.0f));
            break;
        }
        case 3:
        case 4:
            Picture(frame, "Tool", Vector2(220.0f, 220.0f),
                    index == 3 ? HintSprites::Iron() : HintSprites::Blower())
                ->rectTransform()
                ->SetAnchoredPosition(Vector2(0.0f, 40.0f));
            Picture(frame, "Hand", kHandSize, HintSprites::Hand(), HintSprites::kFingertip)
                ->rectTransform()
                ->SetAnchoredPosition(Vector2(0.0f, 40.0f));
            break;
        default:
            for (int i = 0; i < 3; ++i) {
                ScreenStyle::Picture(frame, "Star", ScreenStyle::kCentre,
                                     Vector2(-110.0f + 110.0f * i, i == 1 ? 30.0f : 0.0f),
                                     Vector2(120.0f, 120.0f), ScreenStyle::kStarGold,
                                     SpriteFactory::Star(256));
            }
            break;
    }
}

void BuildPages(RectTransform* card, TutorialManager* manager) {
    for (int i = 0; i <= kLastPage; ++i) {
        RectTransform* page = SceneBuilder::Stretched("Step" + std::to_string(i), card);
        Text* title = ScreenStyle::AddLabel(page, "Title", kPages[i].title, ScreenStyle::kTop,
                                            Vector2(0.0f, -110.0f), Vector2(780.0f, 100.0f), 76);
        title->color = ScreenStyle::kInk;
        title->font = ScreenStyle::BoldFont();
        AddPagePicture(page, i);
        Text* text = ScreenStyle::AddLabel(page, "Text", kPages[i].text, ScreenStyle::kTop,
                                           Vector2(0.0f, -740.0f), Vector2(760.0f, 240.0f), 46);
        text->color = ScreenStyle::kInk;
        Text* count = ScreenStyle::AddLabel(
            page, "Count", std::to_string(i + 1) + " / " + std::to_string(kLastPage + 1),
            ScreenStyle::kBottom, Vector2(-250.0f, 110.0f), Vector2(240.0f, 60.0f), 36);
        count->color = ScreenStyle::kInk;
        manager->_TutorialSteps.emplace_back(ScreenStyle::Hidden(page->gameObject()));
    }
    manager->_TotalTutorialSteps = kLastPage;
}

// The paged tutorial: a card over a veil, a page at a time, Next under the
// page and a cross to close it early.
void BuildStepTutorial(Transform* canvas, TutorialManager* manager) {
    RectTransform* panel = SceneBuilder::Stretched("TutorialPanel", canvas);
    SceneBuilder::AddImage(panel, ScreenStyle::kVeil);
    RectTransform* card =
        SceneBuilder::Element("Card", panel, ScreenStyle::kCentre, Vector2::zero(), kCardSize);
    ScreenStyle::Rounded(card, Color::white(), 48);
    card->gameObject()->AddComponent<ScaleInOnShow>();
    BuildPages(card, manager);
    Button* next =
        ScreenStyle::AddPill(card, "NextBtn", "Next", ScreenStyle::kBottom, Vector2(180.0f, 110.0f),
                             Vector2(300.0f, 120.0f), ScreenStyle::kAccent);
    next->onClick.AddPersistentCall(manager, &TutorialManager::ShowNextStep);
    Button* closeBtn =
        RoundIconButton(card, "CloseBtn", Vector2(1.0f, 1.0f), Vector2(-80.0f, -80.0f), 120.0f,
                        SpriteFactory::GetIcon(SpriteFactory::Icon::Cross));
    closeBtn->onClick.AddPersistentCall(manager, &TutorialManager::CloseTutorial);
    manager->_TutorialPanel = ScreenStyle::Hidden(panel->gameObject());
}

void BuildHelpButton(Transform* display, TutorialManager* manager) {
    Button* help = RoundIconButton(display, "HelpBtn", Vector2(0.0f, 1.0f), kHelpPosition,
                                   kHelpDiameter, HintSprites::Question());
    help->onClick.AddPersistentCall(manager, &TutorialManager::SetupTutorial);
}

}  // namespace

TutorialBuilder::Parts TutorialBuilder::Build(SceneBuilder& scene, Transform* canvas,
                                              Transform* levelControls, GameObject* colorWheel,
                                              Transform* display) {
    Parts parts;
    TutorialManager* manager = scene.Root("TutorialManager")->AddComponent<TutorialManager>();
    parts.manager = manager;
    manager->_ColorSelectTut = BuildColourHint(colorWheel);
    parts.dragHint = BuildDragHint(levelControls);
    manager->_MeltInstructionTutorial = BuildToolHint(
        "MeltInstructionTutorial", canvas, "Drag the iron over the balls", HintSprites::Iron());
    manager->_CleanInstructionTutorial = BuildToolHint(
        "CleanInstructionTutorial", canvas, "Drag the blower to sweep", HintSprites::Blower());
    manager->_ZenModeTutorial = BuildZenHint(canvas, manager);
    BuildHelpButton(display, manager);
    BuildStepTutorial(canvas, manager);
    return parts;
}

void TutorialBuilder::WireShop(const Parts& tutorials, Button& shapesBtn,
                               const std::vector<FillPrefabItem*>& entries) {
    TutorialManager* manager = tutorials.manager;
    RectTransform* button = static_cast<RectTransform*>(shapesBtn.transform());
    RectTransform* atButton = HintRoot("FillBtnTutorial", button);
    // From the lower left, so that the button's label stays readable.
    AddHand(atButton, atButton, Kind::Tap, Vector2(-40.0f, 35.0f), Vector2(-40.0f, 35.0f), nullptr,
            kShapesHandTilt);
    AddLine(atButton, "New shapes!", ScreenStyle::kCentre, Vector2(-90.0f, 150.0f),
            Vector2(300.0f, 90.0f), 36);
    manager->_FillBtnTutorial = ScreenStyle::Hidden(atButton->gameObject());
    shapesBtn.onClick.AddPersistentCall(manager, &TutorialManager::ShowFillItemTutorial);
    if (entries.empty()) return;
    FillPrefabItem* entry = entries.size() > 1 ? entries[1] : entries.front();
    RectTransform* atEntry = HintRoot("FillItemTutorial", entry->transform());
    AddHand(atEntry, atEntry, Kind::Tap, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    AddLine(atEntry, "Tap a shape", ScreenStyle::kTop, Vector2(0.0f, -5.0f), Vector2(300.0f, 90.0f),
            36);
    manager->_FillItemTutorial = ScreenStyle::Hidden(atEntry->gameObject());
}

GameObject* TutorialBuilder::BuildMapHint(TutorialManager& manager,
                                          RectTransform* nextLevelButton) {
    RectTransform* hint = HintRoot("LevelSelectionTutorial", nextLevelButton);
    // From the lower right, clear of the way to the gallery under it.
    AddHand(hint, hint, Kind::Tap, Vector2(150.0f, -20.0f), Vector2(150.0f, -20.0f), nullptr,
            -kMapHandTilt);
    AddLine(hint, "Tap to play", ScreenStyle::kCentre, Vector2(360.0f, 60.0f),
            Vector2(250.0f, 90.0f), 36);
    manager._LevelSelectionTutorial = ScreenStyle::Hidden(hint->gameObject());
    return hint->gameObject();
}
