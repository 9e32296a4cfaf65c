#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "game/level_flow/fire_timer.h"
#include "game/level_flow/stage_progress.h"
#include "game/scoring/match_scoring.h"
#include "game/tools/parabola_throw.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Material;
class MeshRenderer;
class ParticleSystem;
struct Sprite;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AnimationValuesScript;
class AreaInfo;
class BallHelper;
class BonusLevels;
class BreakerController;
class CleanerController;
class ColorPicker;
class ColourMarks;
class DeformerController;
class LevelDetailScript;
class LiquidDropController;
struct SavedData;
class TargetController;
class UIManager;

// The level controller: runs one level of the game scene from its start to
// its result, then hands over to the next level through the loading scene.
// It owns the level's run-time state, asks for interstitials at fixed
// moments, reports level start and completion to analytics, asks for the
// rating prompt and writes the outcome into the saved progress.
class GameManager : public engine::MonoBehaviour, public engine::SceneSingleton<GameManager> {
public:
    // The world height the finished piece is lifted to out of its mould.
    static constexpr float kPieceLiftedHeight = 5.5f;

    // Modes and scene names.
    bool _CreatingCustomDesign = false;
    bool _UseLiquid = false;
    bool isBonusLevel = false;
    bool isSpecialLevel = false;
    std::string _LoadingScene;
    std::string _3DPool;

    // Tuning.
    int _ShowAdAfterLevel = 2;
    float _CompletionPercentage = 0.95f;
    float _MinPercentForDeformStage = 0.9f;
    float _FireRate = 5.0f;
    float _FiringTimeOffset = 2.0f;
    float _ThrowRandomRange = 0.0f;
    engine::Vector3 _NormalGravity{0.0f, -9.81f, 0.0f};

    // References configured in the scene.
    std::vector<engine::Ref<engine::GameObject>> _FillPrefabsUnlocked;
    std::vector<std::shared_ptr<engine::Material>> _ColorMats;
    std::vector<std::shared_ptr<engine::Material>> _MeltColorMats;
    engine::Ref<engine::Transform> _ArtWorkSectionParent;
    engine::Ref<engine::GameObject> _LevelCanvas;
    engine::Ref<engine::Text> _LevelNumberText;
    engine::Ref<engine::Text> _ProcessProgressTxt;
    engine::Ref<engine::Text> _CurrentTask;
    engine::Ref<engine::Text> _NextTask;
    engine::Ref<UIManager> _UIManager;
    engine::Ref<engine::Transform> _Target;
    engine::Ref<TargetController> _TargetController;
    engine::Ref<engine::Transform> _TopThrowPoint;
    engine::Ref<ParabolaThrow> _ThrowScript;
    engine::Ref<engine::Image> _FireTimerImg;
    // The ring's colour while the held finger tilts the cup, and while it
    // empties again after the finger let go too soon.
    engine::Color _FireTimerFillColor = engine::Color::white();
    engine::Color _FireTimerEmptyColor = engine::Color::gray();
    engine::Ref<engine::GameObject> _BallsParent;
    engine::Ref<engine::GameObject> _PoolParent;
    engine::Ref<engine::GameObject> _Suction;
    engine::Ref<BreakerController> _BreakerController;
    engine::Ref<DeformerController> _Deformer;
    // The colour wheel: its picks choose the fill colour.
    engine::Ref<ColorPicker> _ColorPicker;
    engine::Ref<CleanerController> _CleanerController;
    engine::Ref<LiquidDropController> _LiquidDropController;
    engine::Ref<engine::GameObject> _DeformBtn;
    engine::Ref<engine::Button> _DeactivateUndoBtn;
    engine::Ref<engine::Animator> _UndoBtnAnim;
    engine::Ref<engine::Animator> _ShapeBtnAnim;
    engine::Ref<engine::GameObject> _UndoBtnWarnObj;
    engine::Ref<engine::GameObject> _InteractiveBtns;
    engine::Ref<engine::GameObject> _ShapeAndColorSelector;
    engine::Ref<engine::GameObject> _DragTutorialPanel;
    engine::Ref<engine::GameObject> _CustomDesignItems;
    engine::Ref<engine::GameObject> _LevelSelectCam;
    engine::Ref<BonusLevels> _BonusLevelImages;
    engine::Ref<AnimationValuesScript> _AnimValues;
    engine::Ref<engine::Transform> _MagnetPrefab;
    engine::Ref<engine::GameObject> _FeedbackParticles;
    engine::Ref<engine::ParticleSystem> _PSR;
    std::shared_ptr<engine::Material> _HappyEmojiMat;
    std::shared_ptr<engine::Material> _SadEmojiMat;
    engine::Ref<engine::GameObject> _LevelFinishParticles;
    engine::Ref<engine::GameObject> _MatchingParticles;
    engine::Ref<engine::GameObject> _ShopParticles;
    engine::Ref<engine::GameObject> _LevelUnlockParticle;
    engine::Ref<engine::GameObject> _CompletedImage;
    engine::Ref<ColourMarks> _ColourMarks;

    // State set by code.
    engine::Ref<LevelDetailScript> _CurrentLevelInfo;
    std::vector<engine::Ref<AreaInfo>> _Areas;
    std::vector<engine::Ref<engine::MeshRenderer>> _AreaMeshes;
    std::vector<engine::Ref<AreaInfo>> _FilledAreas;
    engine::Ref<engine::Transform> _CurrentArtRef;
    engine::Ref<engine::Transform> _FillPrefab;
    engine::Color _CurrentColor = engine::Color::white();
    std::vector<engine::Ref<engine::Transform>> _SelectedAreaBallList;
    std::vector<engine::Ref<BallHelper>> _BallHelperList;
    std::vector<engine::Ref<engine::Transform>> _MeltedBalls;
    // The other splats on the piece: of balls that melted without being
    // counted, or without a melt material of their colour. They are not
    // painted, yet swept and hidden like the counted ones.
    std::vector<engine::Ref<engine::Transform>> _UncountedSplats;
    bool _IsAtBreakStage = false;
    bool _IsAtDeformStage = false;
    bool _IsAtCleaningStage = false;
    bool _IsCompleted = false;
    bool _IsFirstPass = false;
    bool _IsSecondPass = true;
    bool _IsInputOnAnObject = false;
    bool _Dragging = false;
    bool _CanFire = false;
    float _LastFireProgress = 0.0f;
    float timeAtLastShot = 0.0f;
    bool _Undoing = false;
    bool _UndoBtnHighlighted = false;
    bool completionParticleShown = false;
    // The drag hint shows once per level.
    bool dragTutorialShown = false;
    float carvedPieceDefY = 0.0f;
    engine::Ref<engine::Transform> magnet;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void StartGame(bool bonusLevel, bool specialLevel);
    void PopulateLevelDetails();
    // Bound in the scene: shows the level controls after `delay` seconds.
    void ShowUI(float delay);
    void ShowBtns();
    void GameCompleted(bool completed);
    // The one place where finishing a level moves the saved progress on.
    void AdvanceLevel();
    void GoToNextLevel();
    void RetryLevel();
    void SkipLevel();
    void ResetGame();
    void OpenLevelForCustomDesign();
    void ResetVariables();
    void DisableRemoveAdsBtn();

    // The stage transitions and the finish sequence call this at their ad
    // moments; true when an interstitial was asked for.
    bool RequestInterstitialIfDue();

    void Update() override;

    // The fill stage. Choosing a colour (the wheel) builds the stock of balls
    // in it and brings the cup out; choosing an area does the same in the
    // area's colour and moves the cup over it, leaving `_CurrentColor`.
    void OnAreaTapped(engine::Color selectedColor);
    void OnAreaTapped(AreaInfo* area);
    void PopulateBallListForColor(engine::Color col);
    void AddMoreBalls(engine::Color col);
    void InstantiateAdditionalBalls();
    // The fill-item shop's choice: the stock is rebuilt in the new shape.
    void ChangeFillPrefab(engine::Transform* newPrefab);
    // The shop's entry tapped, and the shop's list of available templates.
    void OnFillItemChosen(engine::GameObject* prefab);
    void TakeFillItems(const std::vector<engine::Ref<engine::GameObject>>& templates);
    // The cup asks for a shot every frame it is dragged; at most `_FireRate`
    // shots a second once the cup is tilted.
    void OnAreaTapContinue(OnParabolaCompleted act);
    void ShootBalls(OnParabolaCompleted act);
    void UpdateProgress(float percent);
    // The share (0..1) of the level's capacity the given areas hold.
    float GetPercentage(const std::vector<engine::Ref<AreaInfo>>& areas) const;
    // The cannon has thrown all its balls.
    void CheckForGameComplete();

    // Subscribes (again) to everything it holds: the finger, the balls and
    // obstacles, the throw path, the cup, the wheel and the areas. Called
    // when enabled; whoever wires the controller later calls it again.
    void Listen();
    // The level's areas report to the controller from here on: it listens
    // to what they count and hands them its completion share and mode.
    void WatchArea(AreaInfo* area);
    // The wheel's picks choose the colour; it shows the level's colours.
    void UseColorPicker(ColorPicker* wheel);

    // What the areas and the balls report during the fill stage.
    // Takes back a ball an area did not keep: destroyed in the melt and clean
    // stages, returned to its pool otherwise unless it is still in the stock.
    void ReturnBall(engine::Transform* ball);
    void UpdateBallPercentOnTarget(AreaInfo* area);
    void OnAreaFilled(AreaInfo* area);
    void ShowFeedbackParticle(bool correctPlace);
    // True when no area other than `area` has celebrations pending.
    bool IsLastArea(const AreaInfo* area) const;
    void ShowDeformBtn();
    // An obstacle swallowed the ball.
    void OnBallBlocked(engine::GameObject* ball);

    // Touch input of the fill stage.
    void OnFingerTouched(engine::Vector3 pos);
    void OnStopAreaTap(engine::Vector3 pos);

    // The stages after the fill (game_manager_stages.cpp): the break, the
    // melt (the balls painted onto the piece, then the melt tool) and the
    // clean, each ending what the step before it showed.
    void MoveToBreakingStage();
    // Bound to the deform button.
    void MoveToDeformingStage();
    engine::Routine StartDeformProcess();
    engine::Routine PaintOnMesh();
    void ShowBareFloor(engine::MeshRenderer& areaMesh) const;
    void ChangeLayerToAvoidPaint(engine::GameObject* exceptThisObj);
    void TurnOffElementsInScreen();
    engine::Routine AnimateRect(float time);
    void HideColorBtns();
    // Bound in the scene; nothing to hide any more.
    void HideUIBtns() {}
    // Bound to the clean button.
    void StartCleaning();
    // Bound to the finish button: the bar stops following the clean and the
    // finish sequence runs.
    void StartFinish();
    void PrepareForCleaning();
    void SuckBalls(engine::Transform* ball);
    // Leaves undo: the current colour is chosen again and the cup is back.
    void StopUndoing();
    // The area meshes' layer as the level was built; a restart in the middle
    // of painting leaves some meshes elsewhere, and the next painting puts
    // them back here.
    int paintLayer = -1;

    // ---- The finish sequence (game_manager_finish.cpp) ----
    // The Finish button: balls and tools away, the painted piece lifted out,
    // flipped, shrunk and shown, then the level is completed.
    engine::Routine ShowFinishAnimation();
    // The result: percentage and face, applause, then the stars.
    engine::Routine ShowMatch();
    // Raises the level's saved stars to what the shown result earns, saving
    // at once when they rose; the stars earned.
    int StoreBestStars();
    // The end of a level played in free play: its card, in place of the
    // result.
    void ShowCustomDesign();
    // The result screen's Continue (and the free-play card's Next Level):
    // the product flies onto the gallery wall and the next level loads.
    void ShowProductInShop();
    engine::Routine ProductInShopAnim();
    // The wall is about to be seen: the finished pieces on it put on their
    // paint (they hold none while the level is played).
    void WakeGallery();
    static void DisableAllChilds(engine::Transform* parent);
    // ---- end of the finish sequence ----

    // ---- The bonus screen (game_manager_bonus.cpp) ----
    // After a bonus level's flight: the bonus picture revealed as far as the
    // levels played take it, and a burst of coins into the counter; its
    // Continue goes to the next level. Nothing to reveal goes on at once.
    void ShowBonusScreen();
    // The picture the bonus reveal fills, after the bonus levels completed.
    std::shared_ptr<engine::Sprite> BonusPicture() const;
    // ---- end of the bonus screen ----

private:
    void StopListening();
    void Subscribe(bool listen);
    void ListenToArea(AreaInfo& area, bool listen);
    void ListenToWheel(ColorPicker& wheel, bool listen);
    // What the areas, balls and tools raise.
    void OnBallCounted(AreaInfo* area, bool correctColour);
    void OnBallRejected(AreaInfo* area, engine::Transform* ball);
    void OnSplatShown(BallHelper* ball, engine::Transform* splat);
    void OnCoinCollected(engine::Vector3 position);
    void OnColorPicked(engine::Color color, bool byPlayer);
    void OnWheelHeld(bool held);
    void OnPourHeld();
    // A wrong colour draws attention to the Undo button until it was used.
    void ShowUndoWarning() const;
    void HandColorsToWheel() const;
    void HandUndoModeDown() const;
    // Names of the stages of a level.
    static inline const std::string _FillProcess = "Fill";
    static inline const std::string _MeltProcess = "Melt";
    static inline const std::string _CleanProcess = "Clean";
    static inline const std::string _CompareProcess = "Compare";
    static inline const std::string _BonusScreenProcess = "BonusScreen";

    void SendProgression(bool completed, const SavedData& record) const;
    void UpdateRatePopup(SavedData& record) const;
    void ChooseFillPrefab();
    void ShowPayingCoins(const SavedData& record) const;
    void SetUpCustomDesign() const;
    void SetUpLiquid();
    void UpdateGallery(const SavedData& record);
    void StopTheAttempt();
    void TakeBackBalls();
    void ResetLevelPieces() const;
    void ResetTools() const;
    void ShowFillStage();
    // The fire timer: the cup tilts while the finger is held and falls back
    // when it is lifted before the cup was ready.
    void UpdateFireTimer(float dt);
    // The ring stands round the cup as it is seen, in the colour of what the
    // timer does: filling while held, emptying after an early release.
    void KeepFireRingAtCup(bool filling) const;
    // The timer's state is kept in the public fields, which the tools and
    // the scene read and set; FireTimer works on a copy of it.
    FireTimer::State FireTimerState() const;
    void KeepFireTimerState(const FireTimer::State& state);
    // 0 the normal angle, 1 the dropping angle.
    void TiltCup(float tilt) const;
    void ShowFireTimer();
    void ShowCupFor(engine::Color colour, const std::string& percentText);
    void MoveCupTo(float x, float z) const;
    void FreezeBallsInPlay() const;
    void FireOneBall(const OnParabolaCompleted& act);
    void ShowPouringComplete(int correctness);
    // The melt and the clean: the balls counted each frame, the bar and the
    // stage's button shown, the praise of the progress.
    void FollowStageProgress();
    void FollowMelt();
    void FollowClean();
    float MeltedBalls() const;
    void ShowStageProgress(bool melting) const;
    void OnBallCleaned();
    // What each area of the level holds, as the score counts it.
    std::vector<MatchScoring::AreaCount> AreaCounts() const;
    static void MakeKinematic(engine::Transform* ball);
    void LoadLoadingScene() const;
    // Leaves the level for the same one, loaded afresh in the saved mode.
    void ReloadLevel();

    // How far the melt or the clean has come.
    StageProgress stageProgress_;
    // The score the result shows.
    MatchScoring::Match result_;
};

}  // namespace game
