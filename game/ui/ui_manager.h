#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector2.h"
#include "game/scoring/match_scoring.h"
#include "game/util/min_max_float.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
struct Sprite;
class Text;
class Transform;
struct Vector3;
}  // namespace engine

namespace game {

class AreaInfo;
class GalleryMoment;
class PieceSnapshot;

// The heads-up display of a level: the items the level controller shows and
// hides, the progress bar of the melt and clean stages and the buttons that
// end them, the coin counter, the result panel with its percentage, face and
// stars, and the level skip paid for with a rewarded video. It shows what
// the level controller hands it; the controller decides.
class UIManager : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> _UndoBtn;
    engine::Ref<engine::GameObject> _ShapesBtn;
    engine::Ref<engine::GameObject> _RemoveAdsBtn;
    engine::Ref<engine::GameObject> _CleanBtn;
    engine::Ref<engine::GameObject> _FinishBtn;
    engine::Ref<engine::Image> _BallFillImg;
    engine::Ref<engine::RectTransform> _TargetImg;
    engine::Ref<engine::RectTransform> _CoinsImg;
    // Pressed by the level map as it hands over to the level: the display
    // takes the screen from the map.
    engine::Ref<engine::Button> _StartBtn;
    // Switches the display back to the colour choice.
    engine::Ref<engine::Button> _ColorBtn;
    // The fill-item choice; a level reset presses it, as the level starts.
    engine::Ref<engine::Button> _ShapeBtn;
    // The fill-item panel the melt stage slides away: its end offsets
    // (x for the top, y for the bottom) and the slide's length in seconds.
    engine::Ref<engine::RectTransform> _PrefabSelectionPanel;
    engine::Vector2 _PrefabSelectionNewPos;
    float _PrefabSelectionAnimTime = 0.3f;
    // Where the panel stood on the first frame; a level reset puts it back.
    engine::Vector2 _PrefabSelectionOGPos;

    // Which stage the progress bar follows; at most one is set.
    bool _Melt = false;
    bool _Clean = false;
    // The counts the level controller last showed: balls melted and cleaned,
    // out of how many, and the bar's share.
    float currentMeltVal = 0.0f;
    float totalMeltVal = 0.0f;
    float ballsCleaned = 0.0f;
    float ballsToClean = 0.0f;
    float progressPercent = 0.0f;

    void Start() override;
    // Shows the level-start items, and the coin counter on the levels that
    // pay coins (it counts on the others too, hidden). `bonusPicture` is the
    // picture the bonus reveal fills; none keeps the one shown.
    void OnLevelStarted(bool payingCoins, std::shared_ptr<engine::Sprite> bonusPicture = nullptr);
    // Back to the level's start: the bar and the result card cleared, the
    // stage buttons hidden, the fill-item panel back in its place.
    void OnLevelReset();
    // A level played in free play has no score: its end is this card,
    // which leads on to the next level or into another free design.
    engine::Ref<engine::GameObject> _CustomDesignCompletedPanel;
    void ShowCustomDesign();
    // A ball picked up a coin at `position`: one coin is credited.
    void AnimateCoinInGP(engine::Vector3 position);
    // An area took its first ball; nothing shown changes.
    void SelectArea(AreaInfo* /*area*/) {}
    // The fill share (0..1) on the progress bar.
    void UpdateBallFill(float fillPercent);

    // The level controller's stage changes: the bar starts over and follows
    // the melt (the sunk balls) or the clean (the balls swept away) of
    // `balls` balls.
    void MoveToMeltProcess(float balls);
    void MoveToCleanProcess(float balls);
    // The followed stage's count and the share (0..1) the bar shows.
    void ShowMeltProgress(float melted, float share);
    void ShowCleanProgress(float cleaned, float share);
    // The buttons that end the melt and the clean.
    void ShowCleanBtn();
    void ShowFinishBtn();
    // The finish button was pressed: the bar stops following either stage
    // (the level controller runs the finish).
    void FinishedBtnClicked();

    // ---- Result panel, coin counter and level skip ----
    engine::Ref<engine::GameObject> _MatchingPanel;
    engine::Ref<engine::Image> _MatchFillImg;
    engine::Ref<engine::RectTransform> _MatchFillIndicator;
    MinMaxFloat _IndicatorRange;
    engine::Ref<engine::Text> _MatchFillPercentage;
    engine::Ref<engine::Image> _EmojiImg;
    std::vector<std::shared_ptr<engine::Sprite>> _EmojiFaces;
    engine::Ref<engine::GameObject> _StarSystem;
    std::vector<engine::Ref<engine::Transform>> _Stars;
    // The piece the player made, drawn for the card as it is presented.
    engine::Ref<PieceSnapshot> _PiecePicture;
    // The pause on the gallery wall once the piece has flown onto it.
    engine::Ref<GalleryMoment> _GalleryMoment;
    engine::Ref<engine::Text> _CoinsTxt;
    // The coin that flies from a picked-up coin to the counter, the pool it
    // comes from and its flight time.
    engine::Ref<engine::GameObject> _CoinAnimObj;
    std::string _UIPool;
    float _CoinAnimateTime = 0.5f;
    std::vector<engine::Ref<engine::GameObject>> _AdFailToShowPanel;
    float _AdFailPanelTime = 3.0f;

    int _BallsThrownThisLevel = 0;
    int _TotalBallsToThrow = 0;
    float _CompletionPercentage = 0.0f;
    // The percentage the result text shows while it counts up.
    float percent = 0.0f;

    // Opens the result panel on the level's score: the face at once, the
    // bar, its marker and the percentage over one second.
    void ShowMatch(const MatchScoring::Match& match);
    // Shows `stars` stars 0.3 s apart.
    engine::Routine GiveStars(int stars);
    bool starsGiven() const { return starsGiven_; }
    void UpdatePercentageText();
    // Counts the coin counter up by `extraMoney` in about ten steps, 0.1 s
    // apart; the stored coins are not touched.
    engine::Routine AnimateMoneyIncrease(int extraMoney);
    void UpdateCoins(int money);
    // Bound to the Skip button: a rewarded video pays for skipping the level.
    void SkipLevel();
    // Raised when the video was watched to its end: the skip is paid for.
    engine::Event<> OnSkipPaid;
    void OnRewardedAdFailToLoad();

    // ---- Level start items and the bonus reveal ----
    engine::Ref<engine::GameObject> _StartUIItems;
    engine::Ref<engine::GameObject> _BonusPanel;
    // The revealed part of the bonus picture, over its parent's veiled copy.
    engine::Ref<engine::Image> _BonusRevealImg;
    engine::Ref<engine::GameObject> _BonusContinueBtn;
    float _BonusRevealTime = 1.0f;

    // The bonus panel: the picture revealed from `share - step` to `share`
    // (1 is the whole picture, which then pulses), then its Continue.
    engine::Routine ShowBonusReveal(float share, float step);
    // A burst of coins out of `startPos` on a ring round it, then one after
    // the other into `targetPos` with a coin sound each. Screen positions;
    // the counter is not changed.
    engine::Routine AnimateCoins(engine::Vector3 startPos, engine::Vector3 targetPos);
    // ---- end of the level start items and the bonus reveal ----

private:
    void ClearStageProgress();
    void ShowOnBar(float share);

    void FlyCoin(engine::Vector3 position) const;
    int ShownCoins() const;
    void ShowCoins(int coins) const;
    void ResetResult();
    void PlayStarSound() const;
    engine::Routine AdFailShow();

    void PutBackFillItemPanel() const;
    void PlayCoinCollect() const;
    static engine::Vector3 ScreenRectCentre(const engine::Transform& element);

    engine::Coroutine _AdFailShowIE;
    bool starsGiven_ = false;
    // The slide changes the panel's size with its place.
    engine::Vector2 prefabSelectionOGSize_;
    // Counts the result cards cleared away: stars still to pop in for a
    // cleared card stay away.
    int resultsCleared_ = 0;
    // ---- end of the result panel, coin counter and level skip ----
};

}  // namespace game
