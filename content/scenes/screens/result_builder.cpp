#include "content/scenes/screens/result_builder.h"

#include <string>
#include <vector>

#include "content/authoring/scene_builder.h"
#include "content/prefabs/face_sprites.h"
#include "content/scenes/screens/gallery_moment_builder.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "game/level_flow/gallery_moment.h"
#include "game/level_flow/game_manager.h"
#include "game/ui/piece_snapshot.h"
#include "game/ui/scale_in_on_show.h"
#include "game/ui/star_burst.h"
#include "game/ui/ui_manager.h"
#include "game/util/animate_transform_functions.h"
#include "game/util/execute_functions_on_enable.h"
#include "game/util/functions_loop.h"
#include "services/pool/spawn_pool.h"

using namespace engine;
using namespace game;

namespace {

// The card: 900 x 1500 of the 1080 x 1920 canvas, a little above the middle,
// so 90 units of cream show on either side and the Continue pill sits where
// a thumb reaches. From the top: the title, the piece the player made in its
// frame, the stars, the face and percentage, the bar, Continue.
const Vector2 kCardSize(900.0f, 1500.0f);
const Vector2 kCardPosition(0.0f, 40.0f);
// The piece's frame: the shade of the frames on the gallery board, on the
// board's darker rim, so white paint still reads against it.
constexpr float kPieceFrameY = -385.0f;
constexpr float kPieceFrameSide = 400.0f;
constexpr float kPieceRim = 10.0f;
constexpr float kPieceInset = 18.0f;
const Color kPieceFrame(0.96f, 0.90f, 0.84f, 1.0f);
const Color kPieceFrameRim(0.91f, 0.80f, 0.72f, 1.0f);
constexpr int kCardCorner = 56;
// Gold stars over pale lilac slots; the darker gold is each star's rim.
const Color kFaceYellow(0.969f, 0.820f, 0.231f, 1.0f);
const Color kTrack(0.929f, 0.906f, 0.961f, 1.0f);
// The middle star is larger and raised, as the row's crown.
constexpr float kStarRowY = -770.0f;
constexpr float kSideStarX = 245.0f;
constexpr float kSideStarSize = 190.0f;
constexpr float kMiddleStarSize = 240.0f;
constexpr float kMiddleStarLift = 40.0f;
constexpr int kSparkles = 8;
// The bar: 640 units inside the card's 900, the marker travelling its length.
constexpr float kBarWidth = 640.0f;
constexpr float kBarHeight = 40.0f;
constexpr float kBarY = -1190.0f;
const Vector2 kContinueSize(560.0f, 150.0f);
constexpr const char* kUIPool = "UIPool";
// The free-play card: lower on the screen than the result card, so the
// piece presented above it stays in sight; its two pills stacked, the main
// one on top.
const Vector2 kDesignCardSize(900.0f, 660.0f);
const Vector2 kDesignCardPosition(0.0f, 40.0f);
const Vector2 kDesignPillSize(620.0f, 140.0f);
const Color kDesignVeil(0.263f, 0.196f, 0.373f, 0.3f);
const Color kAccentShade(0.478f, 0.290f, 0.710f, 1.0f);
const Color kSecondaryShade(0.243f, 0.490f, 0.722f, 1.0f);
// The counter's own coin colour.
const Color kCoinGold(1.0f, 0.84f, 0.0f, 1.0f);
// The card's items pop in once it has landed (its own scale-in takes a
// quarter of a second): the score as its count-up starts, Continue while the
// stars come, so it is there as soon as a player looks for it. Each grows a
// little past its size and settles back.
constexpr float kScorePopDelay = 0.25f;
constexpr float kContinuePopDelay = 1.1f;
constexpr float kSecondPillLag = 0.12f;
constexpr float kPressableFrom = 0.85f;
// Once the stars are all given, Continue breathes gently until it is
// pressed: out and back in a second, then a second of rest.
constexpr float kBreathStarts = 2.2f;
constexpr float kBreathSeconds = 0.5f;
constexpr float kBreathRest = 1.0f;
const Vector3 kBreathScale(1.05f, 1.05f, 1.0f);
constexpr float kPopSeconds = 0.22f;
constexpr float kSettleSeconds = 0.12f;
const Vector3 kPopOvershoot(1.12f, 1.12f, 1.0f);
constexpr const char* kPopCurve = "PopIn";
constexpr const char* kSettleCurve = "Settle";

Text* Label(Transform* parent, const std::string& name, const std::string& text, Vector2 anchor,
            Vector2 position, Vector2 size, int fontSize, Color color, bool bold) {
    Text* label = ScreenStyle::AddLabel(parent, name, text, anchor, position, size, fontSize);
    label->color = color;
    if (bold) label->font = ScreenStyle::BoldFont();
    return label;
}

Image* Rounded(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
               Vector2 size, Color color, int corner) {
    Image* image = ScreenStyle::Picture(parent, name, anchor, position, size, color,
                                        SpriteFactory::RoundedRect(corner));
    image->type = Image::Type::Sliced;
    return image;
}

// One awarded star: its rim, the gold face, a highlight and the sparkles that
// burst when it is shown. Hidden and at scale 0 until awarded.
Transform* AwardedStar(Transform* slot, float size) {
    RectTransform* star = SceneBuilder::Element("Star", slot, ScreenStyle::kCentre,
                                                Vector2(0.0f, 0.0f), Vector2(size, size));
    Transform* burst = SceneBuilder::Stretched("Burst", star);
    for (int i = 0; i < kSparkles; ++i) {
        const float sparkle = i % 2 == 0 ? 56.0f : 40.0f;
        ScreenStyle::Picture(burst, "Sparkle", ScreenStyle::kCentre, Vector2(0.0f, 0.0f),
                             Vector2(sparkle, sparkle),
                             i % 2 == 0 ? ScreenStyle::kStarGold : ScreenStyle::kAccent,
                             SpriteFactory::Star(64, 4, 0.4f));
    }
    burst->gameObject()->AddComponent<StarBurst>()->_Radius = size * 0.8f;
    ScreenStyle::Picture(star, "Rim", ScreenStyle::kCentre, Vector2(0.0f, -6.0f),
                         Vector2(size, size), ScreenStyle::kStarRim, SpriteFactory::Star(256));
    ScreenStyle::Picture(star, "Gold", ScreenStyle::kCentre, Vector2(0.0f, 2.0f),
                         Vector2(size * 0.9f, size * 0.9f), ScreenStyle::kStarGold,
                         SpriteFactory::Star(256));
    ScreenStyle::Picture(star, "Shine", ScreenStyle::kCentre, Vector2(-size * 0.12f, size * 0.1f),
                         Vector2(size * 0.16f, size * 0.16f), Color(1.0f, 1.0f, 1.0f, 0.7f),
                         SpriteFactory::Circle(64));
    star->SetLocalScale(Vector3::zero());
    star->gameObject()->SetActive(false);
    return star;
}

// Hands the card and its shadow to the caller, which fills the card.
Transform* Card(Transform* panel, const std::string& name, Vector2 anchor, Vector2 position,
                Vector2 size) {
    RectTransform* group = SceneBuilder::Element(name, panel, anchor, position, size);
    // The card and its shadow arrive together.
    group->gameObject()->AddComponent<ScaleInOnShow>();
    Rounded(group, "CardShadow", ScreenStyle::kCentre, Vector2(0.0f, -16.0f), size,
            ScreenStyle::kShadow, kCardCorner);
    return Rounded(group, "Card", ScreenStyle::kCentre, Vector2(0.0f, 0.0f), size, Color::white(),
                   kCardCorner)
        ->transform();
}

// A pill button with its darker shade below it, anchored at the bottom of
// `card`.
Button* Pill(Transform* card, const std::string& name, const std::string& label, Vector2 position,
             Vector2 size, Color color, Color shade) {
    Rounded(card, name + "Shadow", ScreenStyle::kBottom, position + Vector2(0.0f, -10.0f), size,
            shade, 75);
    RectTransform* pill = SceneBuilder::Element(name, card, ScreenStyle::kBottom, position, size);
    Button* button = SceneBuilder::AddButton(pill, "", color);
    button->GetComponent<Image>()->sprite = SpriteFactory::RoundedRect(75);
    Label(pill, "Label", label, ScreenStyle::kCentre, Vector2(0.0f, 0.0f), size, 60, Color::white(),
          true);
    return button;
}

}  // namespace

ResultBuilder::Parts ResultBuilder::Build(Transform* canvas) {
    Parts result;
    result.happyEmoji = Material::Create(Color::yellow(), ShaderKind::Unlit);
    result.sadEmoji = Material::Create(Color(0.4f, 0.5f, 0.9f, 1.0f), ShaderKind::Unlit);
    RectTransform* panel = SceneBuilder::Stretched("ResultPanel", canvas);
    // The veil takes the touches meant for the level behind it.
    SceneBuilder::AddImage(panel, ScreenStyle::kVeil);
    result.panel = ScreenStyle::Hidden(panel->gameObject());
    Transform* card = Card(panel, "CardGroup", ScreenStyle::kCentre, kCardPosition, kCardSize);
    Label(card, "Title", "Level Complete!", ScreenStyle::kTop, Vector2(0.0f, -110.0f),
          Vector2(800.0f, 110.0f), 80, ScreenStyle::kInk, true);
    BuildPiece(card, result);
    BuildStars(card, result);
    BuildScore(card, result);
    BuildMatchBar(card, result);
    BuildContinue(card, result);
    BuildPopIns(panel, card, result);
    BuildCustomDesignCard(canvas, result);
    BuildAdFailNotice(canvas, result);
    BuildFlyingCoin(canvas, result);
    result.galleryMoment = GalleryMomentBuilder::Build(canvas);
    return result;
}

void ResultBuilder::BuildPiece(Transform* card, Parts& result) {
    const Vector2 outer(kPieceFrameSide, kPieceFrameSide);
    Transform* rim = Rounded(card, "PieceFrameRim", ScreenStyle::kTop, Vector2(0.0f, kPieceFrameY),
                             outer, kPieceFrameRim, 36)
                         ->transform();
    const float inner = kPieceFrameSide - 2.0f * kPieceRim;
    Transform* frame = Rounded(rim, "PieceFrame", ScreenStyle::kCentre, Vector2(0.0f, 0.0f),
                               Vector2(inner, inner), kPieceFrame, 28)
                           ->transform();
    const float side = inner - 2.0f * kPieceInset;
    Image* picture =
        ScreenStyle::Picture(frame, "PiecePicture", ScreenStyle::kCentre, Vector2(0.0f, 0.0f),
                             Vector2(side, side), Color::white(), nullptr);
    picture->preserveAspect = true;
    result.piecePicture = picture->gameObject()->AddComponent<PieceSnapshot>();
    result.piecePicture->_Picture = picture;
    result.piecePicture->_Ground = kPieceFrame;
    picture->gameObject()->SetActive(false);
}

void ResultBuilder::BuildStars(Transform* card, Parts& result) {
    RectTransform* row = SceneBuilder::Element("StarSystem", card, ScreenStyle::kTop,
                                               Vector2(0.0f, kStarRowY), Vector2(800.0f, 300.0f));
    struct Slot {
        float x;
        float y;
        float size;
    };
    const Slot slots[] = {{-kSideStarX, -10.0f, kSideStarSize},
                          {0.0f, kMiddleStarLift, kMiddleStarSize},
                          {kSideStarX, -10.0f, kSideStarSize}};
    for (const Slot& slot : slots) {
        Transform* place =
            ScreenStyle::Picture(row, "StarSlot", ScreenStyle::kCentre, Vector2(slot.x, slot.y),
                                 Vector2(slot.size, slot.size), ScreenStyle::kStarSlot,
                                 SpriteFactory::Star(256))
                ->transform();
        result.stars.push_back(AwardedStar(place, slot.size));
    }
    result.starSystem = row->gameObject();
}

void ResultBuilder::BuildScore(Transform* card, Parts& result) {
    RectTransform* score = SceneBuilder::Element("Score", card, ScreenStyle::kTop,
                                                 Vector2(0.0f, -1010.0f), Vector2(760.0f, 200.0f));
    result.face =
        ScreenStyle::Picture(score, "EmojiImg", Vector2(0.0f, 0.5f), Vector2(100.0f, 0.0f),
                             Vector2(190.0f, 190.0f), kFaceYellow, nullptr);
    result.percentage =
        Label(score, "MatchFillPercentage", "0%", Vector2(1.0f, 0.5f), Vector2(-260.0f, 20.0f),
              Vector2(500.0f, 130.0f), 112, ScreenStyle::kInk, true);
    Text* caption =
        Label(score, "MatchCaption", "colour match", Vector2(1.0f, 0.5f), Vector2(-260.0f, -70.0f),
              Vector2(500.0f, 60.0f), 40, ScreenStyle::kInk, false);
    caption->color.a = 0.65f;
}

void ResultBuilder::BuildMatchBar(Transform* card, Parts& result) {
    const float half = kBarWidth * 0.5f;
    Transform* track = Rounded(card, "MatchTrack", ScreenStyle::kTop, Vector2(0.0f, kBarY),
                               Vector2(kBarWidth, kBarHeight), kTrack, 20)
                           ->transform();
    ScreenStyle::Picture(track, "MatchStart", Vector2(0.0f, 0.5f), Vector2(kBarHeight * 0.5f, 0.0f),
                         Vector2(kBarHeight, kBarHeight), ScreenStyle::kAccent,
                         SpriteFactory::Circle(64));
    Image* fill = ScreenStyle::Picture(
        track, "MatchFillImg", ScreenStyle::kCentre, Vector2(0.0f, 0.0f),
        Vector2(kBarWidth - kBarHeight, kBarHeight), ScreenStyle::kAccent, nullptr);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    result.matchFill = fill;
    // The marker: a white knob ringed in violet, riding the end of the fill.
    RectTransform* marker =
        SceneBuilder::Element("MatchFillIndicator", track, ScreenStyle::kCentre,
                              Vector2(-half + kBarHeight * 0.5f, 0.0f), Vector2(76.0f, 76.0f));
    SceneBuilder::AddImage(marker, ScreenStyle::kAccent)->sprite = SpriteFactory::Circle(128);
    ScreenStyle::Picture(marker, "Knob", ScreenStyle::kCentre, Vector2(0.0f, 0.0f),
                         Vector2(48.0f, 48.0f), Color::white(), SpriteFactory::Circle(128));
    result.matchIndicator = marker;
    result.indicatorMin = -half + kBarHeight * 0.5f;
    result.indicatorMax = half - kBarHeight * 0.5f;
}

void ResultBuilder::BuildContinue(Transform* card, Parts& result) {
    result.continueBtn = Pill(card, "ContinueBtn", "Continue", Vector2(0.0f, 150.0f), kContinueSize,
                              ScreenStyle::kAccent, kAccentShade);
}

namespace {

using Types = AnimateTransformFunctions::TransformTypes;
using Axis = AnimateTransformFunctions::AnimAxis;

UIEvents::UIEvent Action(AnimateTransformFunctions* helper, const std::string& method,
                         std::vector<ActionValue> values, float delay) {
    UIEvents::UIEvent entry;
    entry.label = method;
    entry.ev = EventDelegate(helper, "AnimateTransformFunctions." + method, std::move(values));
    entry.delay = delay;
    return entry;
}

// A panel's pop-ins: its animation helper and the list it runs each time it
// shows.
struct PopIns {
    AnimateTransformFunctions* helper = nullptr;
    UIEvents* list = nullptr;
};

PopIns PopInsOn(GameObject* panel) {
    auto* helper = panel->AddComponent<AnimateTransformFunctions>();
    helper->animEasingCurves = {{kPopCurve, AnimationCurve(Ease::OutCubic)},
                                {kSettleCurve, AnimationCurve(Ease::InOutSine)}};
    return {helper, &panel->AddComponent<ExecuteFunctionsOnEnable>()->functionsToRun};
}

// Small (`from`) as the card shows, then a pop past full size and back. An
// item shown from nothing is not offered until it pops; one that can be
// pressed at once starts large enough to take the press.
void AddPopIn(const PopIns& pops, Transform* item, float delay, float from) {
    const Ref<Object> target(item);
    const auto scale = static_cast<int>(Types::Scale);
    const auto local = static_cast<int>(Axis::Local);
    const Vector3 start(from, from, 1.0f);
    std::vector<UIEvents::UIEvent>& events = pops.list->events;
    events.push_back(Action(pops.helper, "SetLocalScale", {target, start}, 0.0f));
    events.push_back(Action(
        pops.helper, "AnimateTransform",
        {target, start, kPopOvershoot, kPopSeconds, scale, local, std::string(kPopCurve)}, delay));
    events.push_back(Action(pops.helper, "AnimateTransform",
                            {target, kPopOvershoot, Vector3::one(), kSettleSeconds, scale, local,
                             std::string(kSettleCurve)},
                            delay + kPopSeconds));
}

// A loop on the panel: the items swell and settle back, a rest, and again.
void AddBreathing(GameObject* panel, AnimateTransformFunctions* helper,
                  const std::vector<Transform*>& items) {
    auto* loop = panel->AddComponent<FunctionsLoop>();
    loop->initialDelay = {kBreathStarts, kBreathStarts};
    const auto scale = static_cast<int>(Types::Scale);
    const auto local = static_cast<int>(Axis::Local);
    FunctionsLoop::EventsWithWait swell{{}, {kBreathSeconds, kBreathSeconds}};
    FunctionsLoop::EventsWithWait settle{{}, {kBreathSeconds + kBreathRest}};
    for (Transform* item : items) {
        const Ref<Object> target(item);
        swell.events.events.push_back(Action(helper, "AnimateTransform",
                                             {target, Vector3::one(), kBreathScale, kBreathSeconds,
                                              scale, local, std::string(kSettleCurve)},
                                             0.0f));
        settle.events.events.push_back(Action(helper, "AnimateTransform",
                                              {target, kBreathScale, Vector3::one(), kBreathSeconds,
                                               scale, local, std::string(kSettleCurve)},
                                              0.0f));
    }
    loop->eventsArrayWithWait = {swell, settle};
}

// A pill and the shade under it arrive together.
void AddPillPopIn(const PopIns& pops, Transform* card, const Button* pill, float delay,
                  float from) {
    AddPopIn(pops, card->Find(pill->gameObject()->name + "Shadow"), delay, from);
    AddPopIn(pops, pill->transform(), delay, from);
}

}  // namespace

// Written as data, as a scene holds it: the panel's list of actions, run
// each time the card shows, on the panel's own animation helper.
void ResultBuilder::BuildPopIns(RectTransform* panel, Transform* card, const Parts& result) {
    const PopIns pops = PopInsOn(panel->gameObject());
    AddPopIn(pops, result.face->transform()->parent(), kScorePopDelay, 0.0f);
    AddPillPopIn(pops, card, result.continueBtn, kContinuePopDelay, 0.0f);
    AddBreathing(panel->gameObject(), pops.helper,
                 {card->Find("ContinueBtnShadow"), result.continueBtn->transform()});
}

void ResultBuilder::BuildCustomDesignCard(Transform* canvas, Parts& result) {
    RectTransform* panel = SceneBuilder::Stretched("CustomDesignCompletedPanel", canvas);
    // A lighter veil than the result's: the piece is what the player looks
    // at. It still takes the touches meant for the level behind it.
    SceneBuilder::AddImage(panel, kDesignVeil);
    result.customDesignPanel = ScreenStyle::Hidden(panel->gameObject());
    Transform* card =
        Card(panel, "CardGroup", ScreenStyle::kBottom,
             kDesignCardPosition + Vector2(0.0f, kDesignCardSize.y * 0.5f), kDesignCardSize);
    // A violet medal with a heart on the card's top edge.
    Transform* medal =
        ScreenStyle::Picture(card, "Medal", ScreenStyle::kTop, Vector2(0.0f, -10.0f),
                             Vector2(160.0f, 160.0f), Color::white(), SpriteFactory::Circle(256))
            ->transform();
    ScreenStyle::Picture(medal, "Disc", ScreenStyle::kCentre, Vector2(0.0f, 0.0f),
                         Vector2(136.0f, 136.0f), ScreenStyle::kAccent, SpriteFactory::Circle(256));
    ScreenStyle::Picture(medal, "Heart", ScreenStyle::kCentre, Vector2(0.0f, -3.0f),
                         Vector2(80.0f, 80.0f), Color::white(),
                         SpriteFactory::GetIcon(SpriteFactory::Icon::Heart));
    Label(card, "Title", "Your Design!", ScreenStyle::kTop, Vector2(0.0f, -140.0f),
          Vector2(800.0f, 110.0f), 80, ScreenStyle::kInk, true);
    Text* caption =
        Label(card, "Caption", "Free Play: no target, no stars, all yours.", ScreenStyle::kTop,
              Vector2(0.0f, -210.0f), Vector2(820.0f, 60.0f), 40, ScreenStyle::kInk, false);
    caption->color.a = 0.65f;
    result.nextLevelBtn = Pill(card, "NextLevelBtn", "Next Level", Vector2(0.0f, 310.0f),
                               kDesignPillSize, ScreenStyle::kAccent, kAccentShade);
    result.designAgainBtn = Pill(card, "DesignAgainBtn", "Design Again", Vector2(0.0f, 130.0f),
                                 kDesignPillSize, ScreenStyle::kSecondary, kSecondaryShade);
    // The card has nothing to wait for, so its two choices take a press at
    // once and pop one after the other as the card lands.
    const PopIns pops = PopInsOn(panel->gameObject());
    AddPillPopIn(pops, card, result.nextLevelBtn, 0.0f, kPressableFrom);
    AddPillPopIn(pops, card, result.designAgainBtn, kSecondPillLag, kPressableFrom);
}

void ResultBuilder::BuildAdFailNotice(Transform* canvas, Parts& result) {
    Image* notice =
        Rounded(canvas, "AdFailToShowPanel", ScreenStyle::kBottom, Vector2(0.0f, 420.0f),
                Vector2(860.0f, 130.0f), ScreenStyle::kWarning, 48);
    Label(notice->transform(), "Label", "No video right now. Try again soon!", ScreenStyle::kCentre,
          Vector2(0.0f, 0.0f), Vector2(800.0f, 110.0f), 44, Color::white(), true);
    result.adFailNotice = ScreenStyle::Hidden(notice->gameObject());
}

void ResultBuilder::BuildFlyingCoin(Transform* canvas, Parts& result) {
    RectTransform* pool = SceneBuilder::Stretched(kUIPool, canvas);
    pool->gameObject()->AddComponent<SpawnPool>()->poolName = kUIPool;
    Image* coin = ScreenStyle::Picture(pool, "CoinAnimObj", ScreenStyle::kCentre,
                                       Vector2(0.0f, 0.0f), Vector2(80.0f, 80.0f), kCoinGold,
                                       SpriteFactory::GetIcon(SpriteFactory::Icon::Coin));
    result.flyingCoin = ScreenStyle::Hidden(coin->gameObject());
}

void ResultBuilder::Wire(const Parts& result, UIManager& display, GameManager& controller) {
    display._MatchingPanel = result.panel;
    display._MatchFillImg = result.matchFill;
    display._MatchFillIndicator = result.matchIndicator;
    display._IndicatorRange = MinMaxFloat(result.indicatorMin, result.indicatorMax);
    display._MatchFillPercentage = result.percentage;
    display._EmojiImg = result.face;
    display._EmojiFaces = FaceSprites::Faces();
    display._StarSystem = result.starSystem;
    display._Stars.assign(result.stars.begin(), result.stars.end());
    display._AdFailToShowPanel = {result.adFailNotice};
    display._CoinAnimObj = result.flyingCoin;
    display._UIPool = kUIPool;
    display._PiecePicture = result.piecePicture;
    display._GalleryMoment = result.galleryMoment;
    result.continueBtn->onClick.AddPersistentCall(&controller, &GameManager::ShowProductInShop);
    display._CustomDesignCompletedPanel = result.customDesignPanel;
    result.nextLevelBtn->onClick.AddPersistentCall(&controller, &GameManager::ShowProductInShop);
    result.designAgainBtn->onClick.AddPersistentCall(&controller,
                                                     &GameManager::OpenLevelForCustomDesign);
}
