#include "content/scenes/screens/hud_builder.h"

#include <string>

#include "content/authoring/scene_builder.h"
#include "content/levels/level_template_builder.h"
#include "content/prefabs/colour_mark_sprites.h"
#include "content/scenes/screens/screen_style.h"
#include "content/scenes/screens/side_controls_builder.h"
#include "engine/core/game_object.h"
#include "engine/render/animator.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "game/level_flow/game_manager.h"
#include "game/ui/hides_while_shown.h"
#include "game/ui/product_level_per_level.h"
#include "game/ui/saving_off_notice.h"
#include "game/ui/ui_color_with_level.h"
#include "game/ui/ui_manager.h"
#include "game/util/scale_anim.h"

using namespace engine;
using namespace game;

namespace {

const Vector2 kTitleSize(600.0f, 100.0f);
// The stage labels sit in one row under the title, between the "No Ads"
// button (x 30..290 of the 1080 canvas) and the right-hand column (x
// 800..1040), at least 20 units from either: "Melt" at x 310..450, "1/3" at
// 480..600, "Clean" at 630..770. Each is wider than its text ("Clean" at 44
// px is about 125 units), so none is cut.
constexpr float kStageRowY = -210.0f;
constexpr float kStageLabelOffset = 160.0f;
const Vector2 kStageLabelSize(140.0f, 80.0f);
const Vector2 kProgressSize(120.0f, 80.0f);
// Under the stage labels (their row ends 250 units below the top), as wide
// as the row, and above the completion mark (from 260 units down).
constexpr float kStageBarY = -255.0f;
const Vector2 kStageBarSize(460.0f, 12.0f);
// The line that says the progress is not being saved: along the bottom edge,
// as wide as the canvas allows.
const Vector2 kSavingOffSize(1000.0f, 60.0f);
// The target circle, where the level template floats its product before its
// camera pose (LevelTemplateBuilder: on the ray through this centre, scaled
// so its corners reach 90 % of the radius); the mould's framing keeps below
// the circle.
constexpr float kCanvasHeight = 1920.0f;
const Vector2 kTargetPosition(0.0f,
                              -(1.0f - LevelTemplateBuilder::kTargetViewportY) * kCanvasHeight);
const Vector2 kTargetSize =
    Vector2(2.0f, 2.0f) * (LevelTemplateBuilder::kTargetRadiusShare * kCanvasHeight);
// The fill percentage in a white pill under the "No Ads" button, clear of the
// stage row, the target circle and the mould.
const Vector2 kCupPercentPosition(160.0f, -400.0f);
const Vector2 kCupPercentSize(200.0f, 96.0f);
// The stage's next step (Melt, then Clean, then Finish) stands right of the
// colour wheel, where the thumb is and the wheel's slots are not: anchored
// to the bottom middle like the wheel, so it keeps beside it on a wide
// screen, 20 units clear of the ring and above the Skip button's circle.
const Vector2 kStageButtonPosition(381.0f, 420.0f);
const Vector2 kStageButtonSize(210.0f, 120.0f);
const Vector2 kWarnBadgeSize(60.0f, 60.0f);

// The name of what the level makes, in small print between the completion
// mark (down to 340 units below the top) and the target circle (from 390).
const Vector2 kProductPosition(0.0f, -365.0f);
const Vector2 kProductSize(520.0f, 44.0f);

void Tint(Button* button, Color color) { button->GetComponent<Image>()->color = color; }

// The mark on Undo that says undoing costs something: a coral disc in a
// white ring with a white exclamation mark, over the button's upper right
// corner like the video mark on Skip.
RectTransform* WarningBadge(Transform* button) {
    RectTransform* badge = SceneBuilder::Element("WarnMark", button, Vector2(1.0f, 1.0f),
                                                 Vector2(-8.0f, -8.0f), kWarnBadgeSize);
    const struct {
        const char* name;
        float share;
        Color colour;
        std::shared_ptr<Sprite> sprite;
    } layers[] = {{"Ring", 1.0f, Color::white(), SpriteFactory::Circle(128)},
                  {"Disc", 0.8f, ScreenStyle::kWarning, SpriteFactory::Circle(128)},
                  {"Exclamation", 0.6f, Color::white(), ColourMarkSprites::Exclamation()}};
    Image* own = SceneBuilder::AddImage(badge, Color(1.0f, 1.0f, 1.0f, 0.0f));
    own->raycastTarget = false;
    for (const auto& layer : layers) {
        Image* image = SceneBuilder::AddImage(
            SceneBuilder::Element(layer.name, badge, Vector2(0.5f, 0.5f), Vector2::zero(),
                                  kWarnBadgeSize * layer.share),
            layer.colour);
        image->sprite = layer.sprite;
        image->raycastTarget = false;
    }
    return badge;
}

// The main action of the moment, in the accent colour; it breathes gently
// from the moment it shows, so the eye finds the next step.
Button* StageButton(Transform* parent, const std::string& name, const std::string& label) {
    Button* button =
        ScreenStyle::AddPill(parent, name, label, Vector2(0.5f, 0.0f), kStageButtonPosition,
                             kStageButtonSize, ScreenStyle::kAccent);
    button->gameObject()->AddComponent<ScaleAnim>()->scaleList = {
        {Vector3(1.08f, 1.08f, 1.0f), 0.45f}, {Vector3::one(), 0.45f}};
    return button;
}

// What takes the colour of the level's theme: the top bar's texts and the
// stage bar's fill.
void BindTheme(const HudBuilder::Parts& hud, Text* productName) {
    hud.themedColors->_Texts = {hud.levelNumber, hud.progress, hud.currentTask, hud.nextTask,
                                productName};
    hud.themedColors->_Images = {hud.manager->_BallFillImg};
}

}  // namespace

// Everything of the level screen but its level controls and the notice is
// the display's own: the gallery flight hides the display's children at once.
HudBuilder::Parts HudBuilder::Build(Transform* canvas) {
    Parts hud;
    BuildLevelControls(canvas, hud);
    BuildDisplayItems(canvas, hud);
    Transform* items = hud.manager->transform();
    // The top bar waits for the level it names to start.
    RectTransform* startItems = SceneBuilder::Stretched("StartUIItems", items);
    hud.manager->_StartUIItems = ScreenStyle::Hidden(startItems->gameObject());
    BuildTopBar(startItems, hud);
    BuildSideButtons(items, canvas, hud);
    BindTheme(hud, hud.productText->_ProductText.get());
    ScreenStyle::AddLabel(canvas, "SavingOffText", "", Vector2(0.5f, 0.0f), Vector2(0.0f, 60.0f),
                          kSavingOffSize, 32)
        ->gameObject()
        ->AddComponent<SavingOffNotice>();
    return hud;
}

void HudBuilder::BuildTopBar(Transform* items, Parts& hud) {
    hud.levelNumber = ScreenStyle::AddLabel(items, "LevelNumberText", "Level 1", ScreenStyle::kTop,
                                            Vector2(0.0f, -120.0f), kTitleSize, 72);
    hud.progress = ScreenStyle::AddLabel(items, "ProcessProgressTxt", "1/3", ScreenStyle::kTop,
                                         Vector2(0.0f, kStageRowY), kProgressSize, 48);
    hud.currentTask =
        ScreenStyle::AddLabel(items, "CurrentTask", "Melt", ScreenStyle::kTop,
                              Vector2(-kStageLabelOffset, kStageRowY), kStageLabelSize, 44);
    hud.nextTask =
        ScreenStyle::AddLabel(items, "NextTask", "Clean", ScreenStyle::kTop,
                              Vector2(kStageLabelOffset, kStageRowY), kStageLabelSize, 44);
    // Dark plum on the cream background.
    for (Text* label : {hud.levelNumber, hud.progress, hud.currentTask, hud.nextTask}) {
        label->color = ScreenStyle::kInk;
    }
    // Empty until the first level is finished: the first level teaches the
    // controls without naming products.
    Text* productName = ScreenStyle::AddLabel(items, "ProductText", "", ScreenStyle::kTop,
                                              kProductPosition, kProductSize, 32);
    productName->color = ScreenStyle::kInk;
    hud.productText = productName->gameObject()->AddComponent<ProductLevelPerLevel>();
    hud.productText->_ProductText = productName;
    RectTransform* completed = SceneBuilder::Element("CompletedImage", items, ScreenStyle::kTop,
                                                     Vector2(0.0f, -300.0f), Vector2(80.0f, 80.0f));
    SceneBuilder::AddImage(completed, Color::green())->sprite =
        SpriteFactory::GetIcon(SpriteFactory::Icon::Check);
    hud.completedImage = completed->gameObject();
}

void HudBuilder::Wire(const Parts& hud, GameManager& controller) {
    controller._LevelCanvas = hud.levelCanvas;
    controller._LevelNumberText = hud.levelNumber;
    controller._ProcessProgressTxt = hud.progress;
    controller._CurrentTask = hud.currentTask;
    controller._NextTask = hud.nextTask;
    controller._UIManager = hud.manager;
    controller._FireTimerImg = hud.fireTimer;
    controller._FireTimerFillColor = ScreenStyle::kAccent;
    controller._FireTimerEmptyColor = ScreenStyle::kWarning;
    controller._DeformBtn = hud.deformBtn;
    controller._DeactivateUndoBtn = hud.deactivateUndoBtn;
    controller._UndoBtnAnim = hud.undoAnim;
    controller._ShapeBtnAnim = hud.shapeAnim;
    controller._UndoBtnWarnObj = hud.undoWarn;
    controller._InteractiveBtns = hud.interactiveBtns;
    controller._CustomDesignItems = hud.customDesignItems;
    controller._CompletedImage = hud.completedImage;
}

namespace {

// Round the cup, which is about a fifth as wide.
const Vector2 kFireRingSize(170.0f, 170.0f);
constexpr float kFireRingThickness = 0.16f;

// The fire timer: a ring round the cup that fills while the finger holds
// and empties in another colour when it lets go too soon; the level
// controller keeps it at the cup. A faint track shows how far it has to go.
Image* BuildFireRing(Transform* controls) {
    RectTransform* timer = SceneBuilder::Element("FireTimer", controls, Vector2(0.5f, 0.5f),
                                                 Vector2(0.0f, 0.0f), kFireRingSize);
    Image* ring = SceneBuilder::AddImage(timer, ScreenStyle::kAccent);
    ring->sprite = SpriteFactory::Ring(128, kFireRingThickness);
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = static_cast<int>(Image::Origin360::Top);
    ring->fillAmount = 0.0f;
    // The ring sits round the cup: a finger held on the cup is on the piece.
    ring->raycastTarget = false;
    RectTransform* track = SceneBuilder::Element("FireTimerTrack", timer, Vector2(0.5f, 0.5f),
                                                 Vector2(0.0f, 0.0f), kFireRingSize);
    Image* trackImage = SceneBuilder::AddImage(track, ScreenStyle::kShadow);
    trackImage->sprite = SpriteFactory::Ring(128, kFireRingThickness);
    trackImage->raycastTarget = false;
    ScreenStyle::Hidden(timer->gameObject());
    return ring;
}

}  // namespace

// The in-level controls, hidden while a level is set up; the colour wheel
// and the drag hint join them.
void HudBuilder::BuildLevelControls(Transform* canvas, Parts& hud) {
    RectTransform* controls = SceneBuilder::Stretched("LevelCanvas", canvas);
    // Shown once a level has started, so what is on it (the colour wheel
    // above all) wakes up with that level's colours.
    hud.levelCanvas = ScreenStyle::Hidden(controls->gameObject());
    hud.interactiveBtns = SceneBuilder::Stretched("InteractiveBtns", controls)->gameObject();
    hud.deformBtn = ScreenStyle::Hidden(StageButton(controls, "DeformBtn", "Melt")->gameObject());
    hud.deactivateUndoBtn = ScreenStyle::AddButton(controls, "StopUndoBtn", "Done",
                                                   Vector2(0.5f, 0.0f), Vector2(300.0f, 160.0f));
    ScreenStyle::Hidden(hud.deactivateUndoBtn->gameObject());
    hud.fireTimer = BuildFireRing(controls);
    RectTransform* percent = SceneBuilder::Element("CupPercent", controls, Vector2(0.0f, 1.0f),
                                                   kCupPercentPosition, kCupPercentSize);
    hud.cupPercent = ScreenStyle::AddNote(percent, "0%", 52);
    // The level controller shows the text's parent with the cup; the text
    // goes by this name.
    hud.cupPercent->gameObject()->name = "CupPercentText";
    hud.cupPercent->font = ScreenStyle::BoldFont();
    ScreenStyle::Hidden(percent->gameObject());
    hud.customDesignItems =
        ScreenStyle::Hidden(SceneBuilder::Stretched("CustomDesignItems", controls)->gameObject());
}

// The display's own items, which the level controller shows and hides.
void HudBuilder::BuildDisplayItems(Transform* canvas, Parts& hud) {
    GameObject* hudObject = SceneBuilder::Stretched("HUD", canvas)->gameObject();
    hud.manager = hudObject->AddComponent<UIManager>();
    Transform* items = hudObject->transform();
    Button* undo = ScreenStyle::AddButton(items, "UndoBtn", "Undo", Vector2(0.0f, 0.0f),
                                          Vector2(160.0f, 160.0f));
    hud.undoAnim = undo->gameObject()->AddComponent<Animator>();
    hud.undoAnim->SetEnabled(false);
    hud.undoWarn = ScreenStyle::Hidden(WarningBadge(undo->transform())->gameObject());
    // Undo has nothing to do on this screen yet, so the display is not
    // handed it: the level start that shows it once two levels are done
    // leaves it hidden, and no button shows that does nothing. It is built
    // for the attention animation the level controller plays on it.
    ScreenStyle::Hidden(undo->gameObject());
    // The offer to remove the ads has no store to sell it in yet: hidden,
    // as the level controller hides it at the first shot anyway.
    hud.manager->_RemoveAdsBtn =
        ScreenStyle::Hidden(ScreenStyle::AddButton(items, "RemoveAdsBtn", "No Ads",
                                                   Vector2(0.0f, 1.0f), Vector2(160.0f, -260.0f))
                                ->gameObject());
    Tint(hud.manager->_RemoveAdsBtn->GetComponent<Button>(), ScreenStyle::kSecondary);
    // The clean and finish buttons take the deform button's place in turn.
    hud.cleanBtn = StageButton(items, "CleanBtn", "Clean");
    hud.manager->_CleanBtn = ScreenStyle::Hidden(hud.cleanBtn->gameObject());
    hud.finishBtn = StageButton(items, "FinishBtn", "Finish");
    hud.manager->_FinishBtn = ScreenStyle::Hidden(hud.finishBtn->gameObject());
    BuildStageBar(items, hud);
    RectTransform* target =
        SceneBuilder::Element("TargetImg", items, ScreenStyle::kTop, kTargetPosition, kTargetSize);
    // A light veil, so the target picture behind it keeps its colours; only
    // a picture to look at, so a press on it moves the cup as anywhere else.
    Image* veil = SceneBuilder::AddImage(target, Color(1.0f, 1.0f, 1.0f, 0.22f));
    veil->raycastTarget = false;
    veil->sprite = SpriteFactory::Circle();
    target->gameObject()->SetActive(false);
    hud.manager->_TargetImg = target;
    RectTransform* coinsPanel =
        SceneBuilder::Element("CoinsPanel", items, Vector2(1.0f, 1.0f), Vector2(-170.0f, -120.0f),
                              Vector2(300.0f, 100.0f));
    // A white pill like the cards, so the counter reads on every theme.
    SceneBuilder::AddImage(coinsPanel, Color::white())->sprite = SpriteFactory::RoundedRect(48);
    RectTransform* coin = SceneBuilder::Element("CoinsImg", coinsPanel, Vector2(0.0f, 0.5f),
                                                Vector2(50.0f, 0.0f), Vector2(80.0f, 80.0f));
    SceneBuilder::AddImage(coin, Color(1.0f, 0.84f, 0.0f, 1.0f))->sprite =
        SpriteFactory::GetIcon(SpriteFactory::Icon::Coin);
    Text* coins = ScreenStyle::AddLabel(coinsPanel, "CoinsTxt", "0", Vector2(1.0f, 0.5f),
                                        Vector2(-100.0f, 0.0f), Vector2(180.0f, 80.0f), 48);
    coins->color = ScreenStyle::kInk;
    coinsPanel->gameObject()->SetActive(false);
    hud.manager->_CoinsImg = coin;
    hud.manager->_CoinsTxt = coins;
    hud.themedColors = hudObject->AddComponent<UIColorWithLevel>();
}

// The bar of the melt and clean stages under the stage labels: a track and
// its fill from the left.
void HudBuilder::BuildStageBar(Transform* items, Parts& hud) {
    RectTransform* track = SceneBuilder::Element("StageBar", items, ScreenStyle::kTop,
                                                 Vector2(0.0f, kStageBarY), kStageBarSize);
    SceneBuilder::AddImage(track, ScreenStyle::kPanel);
    RectTransform* fill = SceneBuilder::Stretched("BallFillImg", track);
    Image* bar = SceneBuilder::AddImage(fill, Color(0.35f, 0.8f, 0.45f, 1.0f));
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.0f;
    hud.manager->_BallFillImg = bar;
}

// The side controls, bound in the scene to operations nothing in code calls.
void HudBuilder::BuildSideButtons(Transform* items, Transform* canvas, Parts& hud) {
    const SideControlsBuilder::Parts side =
        SideControlsBuilder::Build(items, hud.interactiveBtns->transform(), canvas);
    hud.retryBtn = side.retryBtn;
    hud.restartBtn = side.restartBtn;
    hud.customDesignBtn = side.customDesignBtn;
    hud.resetBtn = side.resetBtn;
    hud.skipBtn = side.skipBtn;
    // The shapes are free from the first level on: the level start that
    // shows the button once two levels are done finds it shown already.
    hud.shapesBtn = side.shapesBtn;
    hud.manager->_ShapesBtn = side.shapesBtn->gameObject();
    hud.shapeAnim = side.shapesBtn->gameObject()->AddComponent<Animator>();
    hud.shapeAnim->SetEnabled(false);
    // The deform button comes where the shapes stand.
    auto* makesRoom = hud.deformBtn->AddComponent<HidesWhileShown>();
    makesRoom->_Covered.emplace_back(side.shapesBtn->gameObject());
    if (Transform* shadow = side.shapesBtn->transform()->parent()->Find("ShapesBtnShadow")) {
        makesRoom->_Covered.emplace_back(shadow->gameObject());
    }
    hud.confirmSkipBtn = side.confirmSkipBtn;
    hud.confirmResetBtn = side.confirmResetBtn;
}
