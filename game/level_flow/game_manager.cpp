#include "game/level_flow/game_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/balls/helper_script.h"
#include "game/level_flow/animation_values_script.h"
#include "game/level_flow/bonus_levels.h"
#include "game/level_flow/camera_controller.h"
#include "game/level_flow/level_detail_script.h"
#include "game/level_flow/level_manager.h"
#include "game/monetisation/ad_manager_kestrel.h"
#include "game/monetisation/app_rating_script.h"
#include "game/persistence/data_strings.h"
#include "game/persistence/saved_data.h"
#include "game/persistence/saved_progress.h"
#include "game/tools/breaker_controller.h"
#include "game/tools/cleaner_controller.h"
#include "game/tools/deformer_controller.h"
#include "game/tools/liquid_drop_controller.h"
#include "game/tools/parabola_throw.h"
#include "game/tools/suction_controller.h"
#include "game/tools/target_controller.h"
#include "game/tools/touch_manager.h"
#include "game/ui/colour_marks.h"
#include "game/ui/screen_manager.h"
#include "game/ui/tutorial_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/user_appreciation.h"
#include "services/analytics/analytics.h"
#include "services/pool/pool_registry.h"
#include "services/pool/spawn_pool.h"

using namespace engine;

namespace game {

namespace {

constexpr int kTargetFrameRate = 60;
// The shapes button draws attention on the levels that introduce shapes.
constexpr int kFirstShapeHintSlot = 2;
constexpr int kLastShapeHintSlot = 3;
// The deform button follows the last area to fill after this many seconds.
constexpr float kDeformBtnDelay = 1.0f;

// Progression texts name the level; a stored 0 still means the first level.
std::string LevelText(int level) { return std::to_string(level == 0 ? 1 : level); }

}  // namespace

void GameManager::Awake() {
    PublishInstance();
    _IsFirstPass = false;
    _IsSecondPass = true;
    Application::SetTargetFrameRate(kTargetFrameRate);
    if (_Target) _TargetController = _Target->gameObject()->GetComponent<TargetController>();
    // Every load of the game scene makes a new controller; the SDK is
    // initialised once per run.
    if (!Analytics::isInitialized()) Analytics::Initialize();
    if (_FeedbackParticles) _PSR = _FeedbackParticles->GetComponent<ParticleSystem>();
}

void GameManager::OnEnable() {
    TouchManager::OnTouchStationary.Add(this, &GameManager::OnFingerTouched);
    TouchManager::OnTouchDrag.Add(this, &GameManager::OnFingerTouched);
    TouchManager::OnTouchUp.Add(this, &GameManager::OnStopAreaTap);
    if (_UIManager) _UIManager->OnSkipPaid.Add(this, &GameManager::SkipLevel);
    if (_CleanerController) {
        _CleanerController->OnBallCleaned.Add(this, &GameManager::OnBallCleaned);
    }
}

void GameManager::OnDisable() {
    TouchManager::OnTouchStationary.Remove(this, &GameManager::OnFingerTouched);
    TouchManager::OnTouchDrag.Remove(this, &GameManager::OnFingerTouched);
    TouchManager::OnTouchUp.Remove(this, &GameManager::OnStopAreaTap);
    if (_UIManager) _UIManager->OnSkipPaid.Remove(this, &GameManager::SkipLevel);
    if (_CleanerController) {
        _CleanerController->OnBallCleaned.Remove(this, &GameManager::OnBallCleaned);
    }
}

void GameManager::StartGame(bool bonusLevel, bool specialLevel) {
    SavedData* record = SavedProgress("The level start");
    if (record == nullptr) return;
    isBonusLevel = bonusLevel;
    isSpecialLevel = specialLevel;
    if (TutorialManager::Instance) TutorialManager::Instance->CheckForFillTutorial();
    if (_UIManager && record->_LevelsCompleted > 1) {
        SetActiveIfAlive(_UIManager->_UndoBtn, true);
        SetActiveIfAlive(_UIManager->_ShapesBtn, true);
    }
    SendProgression(false, *record);
    _CreatingCustomDesign = record->_CreatingCustomDesign;
    if (!_CreatingCustomDesign) UpdateRatePopup(*record);
    ChooseFillPrefab();
    PopulateLevelDetails();
    Physics::SetGravity(_NormalGravity);
    if (!_ColorMats.empty() && _ColorMats.front()) _CurrentColor = _ColorMats.front()->color;
    if (_LevelNumberText) _LevelNumberText->text = "Level " + std::to_string(record->_CurrentLevel);
    ShowPayingCoins(*record);
    if (_CreatingCustomDesign) SetUpCustomDesign();
    SetUpLiquid();
}

void GameManager::SendProgression(bool completed, const SavedData& record) const {
    // A start reports the level being played; a completion reports the
    // progress frontier, which is what the progression funnel counts.
    Analytics::NewProgressionEvent(
        completed ? ProgressionStatus::Complete : ProgressionStatus::Start,
        LevelText(completed ? record._LevelsCompleted : record._CurrentLevel));
}

void GameManager::UpdateRatePopup(SavedData& record) const {
    record._LevelPassedSinceLastPopup = SavedData::Incremented(record._LevelPassedSinceLastPopup);
    const AppRatingScript* rating = AppRatingScript::Instance.get();
    if (rating == nullptr) return;
    bool due = false;
    if (record._RatePopupState <= 1) {
        due = rating->_FirstShowLevelRequirement == record._CurrentLevel;
    } else if (record._RatePopupState == 2) {
        due = record._LevelPassedSinceLastPopup >= rating->_SubsequentShowLevelRequirement;
    }
    if (!due) return;
    AppRatingScript::Instance->ShowRatePopup();
    record._LevelPassedSinceLastPopup = 0;
}

void GameManager::ChooseFillPrefab() {
    const int count = static_cast<int>(_FillPrefabsUnlocked.size());
    int index = PlayerPrefs::GetInt(DataStrings::_SelectedFillPrefab, 0);
    // A choice the list no longer has falls back to any unlocked item; the
    // stored choice is left as it is.
    if (index < 0 || index >= count) index = Random::Range(0, count);
    const GameObject* item = count > 0 ? _FillPrefabsUnlocked[index].get() : nullptr;
    if (item == nullptr) {
        Debug::LogError("Couldn't Change Fill Item");
        return;
    }
    _FillPrefab = item->transform();
}

void GameManager::ShowPayingCoins(const SavedData& record) const {
    if (!_CurrentLevelInfo) return;
    const auto& paid = record._BonusLevelCompleted;
    const bool pays = (isBonusLevel || isSpecialLevel) &&
                      std::find(paid.begin(), paid.end(), record._CurrentLevel) == paid.end();
    // Coins that no longer pay are hidden too, so a bonus level played again
    // never shows coins it will not give.
    SetActiveIfAlive(_CurrentLevelInfo->_CurrencyCoins, pays);
    if (!pays || !_UIManager || !_UIManager->_CoinsImg) return;
    if (Transform* holder = _UIManager->_CoinsImg->parent()) holder->gameObject()->SetActive(true);
}

void GameManager::SetUpCustomDesign() const {
    if (TutorialManager::Instance) TutorialManager::Instance->ShowZenModeTutorial();
    SetActiveIfAlive(_CustomDesignItems, true);
    if (_CurrentLevelInfo) SetActiveIfAlive(_CurrentLevelInfo->_CompleteProduct, false);
}

void GameManager::SetUpLiquid() {
    if (_CurrentLevelInfo && _CurrentLevelInfo->_UseLiquid) _UseLiquid = true;
    if (!_UseLiquid) return;
    if (_UIManager) SetActiveIfAlive(_UIManager->_FinishBtn, true);
    if (!_CurrentLevelInfo || !_CurrentLevelInfo->_CarvedPiece) return;
    if (auto* body = _CurrentLevelInfo->_CarvedPiece->GetComponent<Rigidbody>()) {
        body->SetIsKinematic(true);
    }
}

void GameManager::PopulateLevelDetails() {
    const LevelManager* catalogue = LevelManager::Instance.get();
    if (catalogue == nullptr) {
        Debug::LogError("The level cannot be set up without the level catalogue");
        return;
    }
    const SavedData* record = SavedProgress("Setting up the level");
    if (record == nullptr) return;
    _CurrentLevelInfo = catalogue->_CurrentLevelInfo;
    _AreaMeshes.clear();
    if (_CurrentLevelInfo && _CurrentLevelInfo->_FilledPiece) {
        for (MeshRenderer* mesh : _CurrentLevelInfo->_FilledPiece->gameObject()
                                      ->GetComponentsInChildren<MeshRenderer>()) {
            _AreaMeshes.emplace_back(mesh);
        }
    }
    SetActiveIfAlive(_LevelCanvas, false);
    _Areas.clear();
    if (_CurrentLevelInfo) {
        for (AreaInfo* area :
             _CurrentLevelInfo->gameObject()->GetComponentsInChildren<AreaInfo>()) {
            _Areas.emplace_back(area);
        }
    }
    if (ScreenManager::Instance) ScreenManager::Instance->FitToAreas(_Areas);
    if (_ColourMarks) _ColourMarks->_Areas = _Areas;
    UpdateGallery(*record);
}

void GameManager::UpdateGallery(const SavedData& record) {
    const LevelManager& catalogue = *LevelManager::Instance;
    const int slot = LevelManager::CatalogueSlot(record._CurrentLevel, catalogue._MaxLevel);
    _CurrentArtRef = nullptr;
    if (!_ArtWorkSectionParent) return;
    Transform* gallery = _ArtWorkSectionParent.get();
    for (int i = 0; i < gallery->childCount(); ++i) {
        const int k = i + 1;
        // The pieces of finished levels are on show, except the one of the
        // level being played, which its product is about to fill. That one
        // is found by its slot, so the last slot is hidden on every round.
        const bool shown = k < record._LevelsCompleted && k != catalogue._CurrentLevel && k != slot;
        gallery->GetChild(i)->gameObject()->SetActive(shown);
    }
    if (slot >= 1 && slot <= gallery->childCount()) _CurrentArtRef = gallery->GetChild(slot - 1);
    if (_ShapeBtnAnim && (slot == kFirstShapeHintSlot || slot == kLastShapeHintSlot)) {
        _ShapeBtnAnim->SetEnabled(true);
    }
}

void GameManager::ShowUI(float delay) {
    Invoke([this] { ShowBtns(); }, delay, "ShowBtns");
}

void GameManager::ShowBtns() {
    SetActiveIfAlive(_LevelCanvas, true);
    if (_UIManager) {
        _UIManager->OnLevelStarted(isBonusLevel || isSpecialLevel);
        if (!_CreatingCustomDesign) SetActiveIfAlive(_UIManager->_TargetImg, true);
    }
    if (TutorialManager::Instance) TutorialManager::Instance->StartColorTutorial();
}

void GameManager::GameCompleted(bool completed) {
    if (!completed) return;
    if (const SavedData* record = SavedProgress("The level completion")) {
        SendProgression(true, *record);
    }
    if (_UseLiquid) {
        AdvanceLevel();
        GoToNextLevel();
        return;
    }
    if (_CreatingCustomDesign) {
        if (_UIManager) _UIManager->ShowCustomDesign();
    } else {
        StartCoroutine(ShowMatch());
    }
    SetActiveIfAlive(_Target, false);
}

void GameManager::AdvanceLevel() {
    SavedData* record = SavedProgress("Advancing the level");
    if (record == nullptr) return;
    if (_CreatingCustomDesign) record->_CreatingCustomDesign = false;
    const int current = record->_CurrentLevel;
    const int frontier = record->_LevelsCompleted;
    const int next = SavedData::Incremented(current);
    record->newLevelUnlocked = current < frontier ? -1 : next;
    record->_CurrentLevel = next;
    if (frontier < next) {
        record->_LevelsCompleted = next;
        // After the last template the catalogue starts again from the first.
        const LevelManager* catalogue = LevelManager::Instance.get();
        if (catalogue != nullptr && catalogue->_MaxLevel < next) record->_CurrentLevel = 1;
    }
    SaveProgress();
}

void GameManager::GoToNextLevel() { LoadLoadingScene(); }

void GameManager::LoadLoadingScene() const { SceneManager::LoadScene(_LoadingScene); }

void GameManager::RetryLevel() {
    stageProgress_.Stop();
    if (_UIManager) _UIManager->OnLevelReset();
    SaveProgress();
    LoadLoadingScene();
}

void GameManager::SkipLevel() {
    if (const SavedData* record = SavedProgress("Skipping the level")) {
        SendProgression(true, *record);
    }
    AdvanceLevel();
    GoToNextLevel();
}

void GameManager::ResetGame() {
    SaveProgress();
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
}

void GameManager::OpenLevelForCustomDesign() {
    SavedData* record = SavedProgress("Opening the custom design");
    if (record == nullptr) return;
    record->_CreatingCustomDesign = true;
    SaveProgress();
    LoadLoadingScene();
}

void GameManager::DisableRemoveAdsBtn() {
    if (_UIManager) SetActiveIfAlive(_UIManager->_RemoveAdsBtn, false);
}

bool GameManager::RequestInterstitialIfDue() {
    const SavedData* record = SavedProgress("The interstitial moment");
    if (record == nullptr || record->_LevelsCompleted <= _ShowAdAfterLevel) return false;
    if (!ADManagerKestrel::Instance) return false;
    ADManagerKestrel::Instance->ShowInterstitial();
    return true;
}

void GameManager::OnFingerTouched(Vector3 /*pos*/) {
    if (_IsFirstPass || _IsInputOnAnObject || _IsAtDeformStage || _IsAtBreakStage ||
        _IsAtCleaningStage || _CanFire) {
        return;
    }
    _Dragging = true;
}

void GameManager::OnStopAreaTap(Vector3 /*pos*/) {
    _Dragging = false;
    _CanFire = false;
}

void GameManager::ResetVariables() {
    if (magnet) Destroy(magnet->gameObject());
    if (CameraController::Instance) CameraController::Instance->OnLevelReset();
    StopAllCoroutines();
    for (const Ref<AreaInfo>& area : _Areas) {
        if (!area) continue;
        area->OnLevelReset();
        area->gameObject()->SetActive(true);
    }
    for (const Ref<MeshRenderer>& mesh : _AreaMeshes) SetEnabledIfAlive(mesh, false);
    for (const Ref<Transform>& splat : _MeltedBalls) {
        if (splat) Destroy(splat->gameObject());
    }
    _MeltedBalls.clear();
    ResetLevelPieces();
    SetActiveIfAlive(_Target, false);
    if (_TargetController) _TargetController->OnLevelReset();
    SetActiveIfAlive(_CompletedImage, true);
    if (_CurrentTask) _CurrentTask->text = "Melt";
    if (_NextTask) _NextTask->text = "Clean";
    _FilledAreas.clear();
    SetActiveIfAlive(_InteractiveBtns, true);
    SetActiveIfAlive(_ShapeAndColorSelector, true);
    _IsAtBreakStage = false;
    _IsAtDeformStage = false;
    _IsAtCleaningStage = false;
    if (_FireTimerImg) {
        _FireTimerImg->gameObject()->SetActive(false);
        _FireTimerImg->fillAmount = 0.0f;
    }
    if (_Suction) {
        if (auto* suction = _Suction->GetComponent<SuctionController>()) suction->OnLevelReset();
        _Suction->SetActive(false);
    }
    _Undoing = false;
    SetActiveIfAlive(_LevelFinishParticles, false);
    SetActiveIfAlive(_MatchingParticles, false);
    SetActiveIfAlive(_ShopParticles, false);
    _IsFirstPass = false;
    _IsSecondPass = true;
    _SelectedAreaBallList.clear();
    completionParticleShown = false;
    dragTutorialShown = false;
    _Dragging = false;
    _CanFire = false;
    timeAtLastShot = 0.0f;
    _LastFireProgress = 0.0f;
    if (_ProcessProgressTxt) _ProcessProgressTxt->text = "1/3";
    ResetTools();
    SetActiveIfAlive(_BallsParent, true);
}

void GameManager::ResetLevelPieces() const {
    if (!_CurrentLevelInfo) return;
    const LevelDetailScript& level = *_CurrentLevelInfo;
    if (auto* animator = level.gameObject()->GetComponent<Animator>()) animator->SetEnabled(false);
    if (level._CarvedPiece) {
        if (auto* collider = level._CarvedPiece->GetComponent<MeshCollider>()) {
            collider->SetEnabled(true);
        }
        level._CarvedPiece->transform()->SetPosition(level._CarvedStartPos);
    }
    if (level._FilledPiece) {
        Vector3 start = level._FilledStartPos;
        start.y = -1.0f;
        level._FilledPiece->SetPosition(start);
    }
}

void GameManager::ResetTools() const {
    if (_Deformer) {
        _Deformer->OnLevelReset();
        _Deformer->gameObject()->SetActive(false);
    }
    if (_CleanerController) {
        _CleanerController->OnLevelReset();
        _CleanerController->gameObject()->SetActive(false);
    }
}

void GameManager::ReturnBall(Transform* ball) {
    if (ball == nullptr) return;
    if (_IsAtDeformStage || _IsAtCleaningStage) {
        Debug::Log("Destroyed : " + ball->gameObject()->name, ball->gameObject());
        Destroy(ball->gameObject());
        return;
    }
    const bool inStock =
        std::any_of(_SelectedAreaBallList.begin(), _SelectedAreaBallList.end(),
                    [ball](const Ref<Transform>& stocked) { return stocked.get() == ball; });
    if (inStock) return;
    if (auto* helper = ball->gameObject()->GetComponent<BallHelper>()) helper->ReturnToPool();
}

void GameManager::UpdateBallPercentOnTarget(AreaInfo* area) {
    if (area == nullptr) return;
    long capacity = 0, balls = 0, correct = 0;
    for (const Ref<AreaInfo>& each : _Areas) {
        if (!each) continue;
        capacity += each->_BallCapacity;
        balls += static_cast<long>(each->_BallsInArea.size());
        correct += static_cast<long>(each->_CorrectBallsInArea.size());
    }
    const auto percentOf = [capacity](long count) {
        return capacity > 0 ? std::clamp(count * 100 / capacity, 0L, 100L) : 0L;
    };
    const long fill = percentOf(std::min(balls, capacity));
    UpdateProgress(static_cast<float>(fill));
    // Free play has no right colours: the effect follows the fill.
    const long correctness = _CreatingCustomDesign ? fill : percentOf(correct);
    ShowPouringComplete(static_cast<int>(correctness));
    if (_MinPercentForDeformStage <= static_cast<float>(fill) / 100.0f && !_IsAtDeformStage &&
        _DeformBtn && !_DeformBtn->activeSelf()) {
        ShowDeformBtn();
    }
}

void GameManager::OnAreaFilled(AreaInfo* area) {
    if (_IsAtDeformStage || (_DeformBtn && _DeformBtn->activeSelf())) return;
    if (std::find(_FilledAreas.begin(), _FilledAreas.end(), area) == _FilledAreas.end()) {
        _FilledAreas.emplace_back(area);
    }
    if (_FilledAreas.size() == _Areas.size()) {
        Invoke([this] { ShowDeformBtn(); }, kDeformBtnDelay, "ShowDeformBtn");
    }
}

void GameManager::ShowFeedbackParticle(bool correctPlace) {
    // Particles here carry a colour rather than a material: the emoji
    // material's colour tints them.
    const std::shared_ptr<Material>& emoji = correctPlace ? _HappyEmojiMat : _SadEmojiMat;
    if (_PSR && emoji) _PSR->startColor = emoji->color;
}

bool GameManager::IsLastArea(const AreaInfo* area) const {
    return std::none_of(_Areas.begin(), _Areas.end(), [area](const Ref<AreaInfo>& other) {
        return other && other.get() != area && !other->_AppreciationParticles.empty();
    });
}

void GameManager::ShowDeformBtn() {
    if (!_IsAtDeformStage) SetActiveIfAlive(_DeformBtn, true);
}

void GameManager::OnBallBlocked(GameObject* ball) {
    if (ball != nullptr) Destroy(ball);
}

// The fill stage: colour choice, stock of balls, firing.

namespace {

// A refill spawns this many balls; the stock is refilled when a colour is
// chosen and it holds fewer than kMinStockOnChoice, and before a shot when
// it holds kMinStockBeforeShot or fewer.
constexpr int kRefillBalls = 50;
constexpr int kMinStockOnChoice = 35;
constexpr int kMinStockBeforeShot = 24;
constexpr int kBallsPerShot = 2;
constexpr int kAdditionalBallsPerItem = 50;
// The drag hint is for the first levels only.
constexpr int kLastLevelWithDragHint = 2;

bool Listed(const std::vector<Ref<Transform>>& balls, const Transform* ball) {
    return std::any_of(balls.begin(), balls.end(),
                       [ball](const Ref<Transform>& listed) { return listed.get() == ball; });
}

std::shared_ptr<Material> ExactMaterial(const std::vector<std::shared_ptr<Material>>& materials,
                                        const Color& color) {
    for (const std::shared_ptr<Material>& material : materials) {
        if (material && HelperScript::ColorsEqual(material->color, color)) return material;
    }
    return nullptr;
}

void SetBallMaterial(Transform* ball, const std::shared_ptr<Material>& material) {
    const auto* helper = ball->gameObject()->GetComponent<BallHelper>();
    if (helper != nullptr && helper->_MainMesh) helper->_MainMesh->SetSharedMaterial(material);
}

}  // namespace

void GameManager::MakeKinematic(Transform* ball) {
    if (auto* body = ball->gameObject()->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
}

void GameManager::Update() {
    if (_FireTimerImg) UpdateFireTimer(Time::deltaTime());
    FollowStageProgress();
}

void GameManager::UpdateFireTimer(float dt) {
    const float step = _FiringTimeOffset > 0.0f ? dt / _FiringTimeOffset : 1.0f;
    if (_Dragging) {
        if (_LastFireProgress < 1.0f) {
            _LastFireProgress += step;
            _FireTimerImg->fillAmount = _LastFireProgress;
            TiltCup(_LastFireProgress);
        } else {
            _FireTimerImg->gameObject()->SetActive(false);
            _LastFireProgress = 0.0f;
            TiltCup(1.0f);
            _CanFire = true;
            _Dragging = false;
        }
        return;
    }
    // A ready cup stays tilted while the player drags it.
    if (_CanFire) return;
    if (_LastFireProgress > 0.0f) {
        _LastFireProgress -= step;
        _FireTimerImg->fillAmount = _LastFireProgress;
        TiltCup(_LastFireProgress);
    } else {
        _LastFireProgress = 0.0f;
        _FireTimerImg->fillAmount = 0.0f;
        TiltCup(0.0f);
        _FireTimerImg->gameObject()->SetActive(false);
    }
}

void GameManager::TiltCup(float progress) const {
    if (!_TargetController || !_TargetController->_MeshRenderer) return;
    const Quaternion rest = Quaternion::Euler(_TargetController->_NormalAngle);
    const Quaternion pouring = Quaternion::Euler(_TargetController->_DroppingAngle);
    _TargetController->_MeshRenderer->transform()->SetLocalRotation(
        Quaternion::Lerp(rest, pouring, Mathf::Clamp01(progress)));
}

void GameManager::ShowFireTimer() {
    if (_FireTimerImg && !_FireTimerImg->gameObject()->activeSelf()) {
        _FireTimerImg->gameObject()->SetActive(true);
    }
    if (_LastFireProgress <= 0.0f) _LastFireProgress = 0.0f;
}

void GameManager::OnAreaTapped(Color selectedColor) {
    if (TutorialManager::Instance) TutorialManager::Instance->ColorSelected();
    const SavedData* record = SavedProgress("Choosing a colour");
    if (!dragTutorialShown && record != nullptr &&
        record->_CurrentLevel <= kLastLevelWithDragHint &&
        record->_LevelsCompleted <= kLastLevelWithDragHint) {
        SetActiveIfAlive(_DragTutorialPanel, true);
        dragTutorialShown = true;
    }
    _CurrentColor = selectedColor;
    ShowFireTimer();
    PopulateBallListForColor(_CurrentColor);
    ShowCupFor(_CurrentColor, "");
    if (_Target && !_Target->gameObject()->activeSelf()) {
        _Target->gameObject()->SetActive(true);
        MoveCupTo(0.0f, 0.0f);
    }
    FreezeBallsInPlay();
}

void GameManager::OnAreaTapped(AreaInfo* area) {
    if (area == nullptr) return;
    if (_Undoing && _DeactivateUndoBtn) _DeactivateUndoBtn->onClick.Invoke();
    ShowFireTimer();
    PopulateBallListForColor(area->_AreaColorCode);
    ShowCupFor(area->_AreaColorCode, "0%");
    const auto same = std::find_if(_Areas.begin(), _Areas.end(), [area](const Ref<AreaInfo>& each) {
        return each && HelperScript::ColorsEqual(each->_AreaColorCode, area->_AreaColorCode);
    });
    if (same != _Areas.end() && _Target) {
        const Transform* spot = (*same)->transform();
        if (spot->childCount() > 0) spot = spot->GetChild(0);
        _Target->gameObject()->SetActive(true);
        MoveCupTo(spot->position().x, spot->position().z);
    }
    if (_Target && !_Target->gameObject()->activeSelf()) {
        _Target->gameObject()->SetActive(true);
        MoveCupTo(0.0f, 0.0f);
    }
    FreezeBallsInPlay();
}

void GameManager::ShowCupFor(Color colour, const std::string& percentText) {
    if (!_TargetController) return;
    TargetController& cup = *_TargetController;
    if (cup._BallPercent) {
        if (Transform* holder = cup._BallPercent->transform()->parent()) {
            holder->gameObject()->SetActive(true);
        }
        if (!percentText.empty()) cup._BallPercent->text = percentText;
    }
    cup._Move = true;
    cup.UpdateVisual(colour);
    if (_FillPrefab) cup.ChangeDropItem(_FillPrefab->gameObject());
}

void GameManager::MoveCupTo(float x, float z) const {
    if (!_Target) return;
    _Target->SetPosition(Vector3(x, _Target->position().y, z));
}

// Balls already on the piece stay where they are while the colour changes.
void GameManager::FreezeBallsInPlay() const {
    for (const Ref<BallHelper>& ball : _BallHelperList) {
        if (ball) MakeKinematic(ball->transform());
    }
}

void GameManager::PopulateBallListForColor(Color col) {
    const std::shared_ptr<Material> material = ExactMaterial(_ColorMats, col);
    for (const Ref<Transform>& ball : _SelectedAreaBallList) {
        if (!ball) continue;
        SetBallMaterial(ball.get(), material);
        MakeKinematic(ball.get());
    }
    if (_BallsParent && _FillPrefab) {
        const std::string& shape = _FillPrefab->gameObject()->name;
        for (Transform* ball : _BallsParent->transform()->children()) {
            if (ball->gameObject()->name.find(shape) == std::string::npos) continue;
            SetBallMaterial(ball, material);
            if (!Listed(_SelectedAreaBallList, ball)) _SelectedAreaBallList.emplace_back(ball);
            MakeKinematic(ball);
        }
    }
    if (static_cast<int>(_SelectedAreaBallList.size()) < kMinStockOnChoice) AddMoreBalls(col);
}

void GameManager::AddMoreBalls(Color col) {
    SpawnPool* pool = PoolRegistry::Find(_3DPool);
    if (pool == nullptr || !_FillPrefab) return;
    const std::shared_ptr<Material> material = ExactMaterial(_ColorMats, col);
    for (int i = 0; i < kRefillBalls; ++i) {
        Transform* ball = pool->Spawn(_FillPrefab->gameObject());
        if (ball == nullptr) return;
        if (auto* helper = ball->gameObject()->GetComponent<BallHelper>()) helper->ResetValues();
        SetBallMaterial(ball, material);
        _SelectedAreaBallList.emplace_back(ball);
    }
}

void GameManager::InstantiateAdditionalBalls() {
    if (!_BallsParent) return;
    for (const Ref<GameObject>& item : _FillPrefabsUnlocked) {
        if (!item) continue;
        for (int i = 0; i < kAdditionalBallsPerItem; ++i) {
            Instantiate(item.get(), _BallsParent->transform())->SetActive(false);
        }
    }
}

void GameManager::ChangeFillPrefab(Transform* newPrefab) {
    if (TutorialManager::Instance) TutorialManager::Instance->SelectedItem();
    if (_UIManager && _UIManager->_ColorBtn) _UIManager->_ColorBtn->onClick.Invoke();
    _FillPrefab = newPrefab;
    int index = -1;
    for (std::size_t i = 0; i < _FillPrefabsUnlocked.size(); ++i) {
        if (newPrefab != nullptr && _FillPrefabsUnlocked[i].get() == newPrefab->gameObject()) {
            index = static_cast<int>(i);
            break;
        }
    }
    PlayerPrefs::SetInt(DataStrings::_SelectedFillPrefab, index);
    for (const Ref<Transform>& ball : _SelectedAreaBallList) {
        if (!ball) continue;
        if (auto* helper = ball->gameObject()->GetComponent<BallHelper>()) helper->ReturnToPool();
    }
    if (_TargetController && _FillPrefab) {
        _TargetController->ChangeDropItem(_FillPrefab->gameObject());
    }
    _SelectedAreaBallList.clear();
    PopulateBallListForColor(_CurrentColor);
}

void GameManager::OnAreaTapContinue(OnParabolaCompleted act) {
    if (_Undoing) return;
    SetActiveIfAlive(_DragTutorialPanel, false);
    if (!_CanFire) {
        if (_FireTimerImg) _FireTimerImg->gameObject()->SetActive(true);
        return;
    }
    if (_FireRate <= 0.0f || Time::time() - timeAtLastShot < 1.0f / _FireRate) return;
    timeAtLastShot = Time::time();
    // Liquid levels pour from their emitter, which comes with the liquid fill.
    if (!_UseLiquid) ShootBalls(std::move(act));
}

void GameManager::ShootBalls(OnParabolaCompleted act) {
    if (_UIManager) SetActiveIfAlive(_UIManager->_RemoveAdsBtn, false);
    if (_SelectedAreaBallList.empty()) return;
    if (static_cast<int>(_SelectedAreaBallList.size()) <= kMinStockBeforeShot) {
        AddMoreBalls(_CurrentColor);
    }
    for (int i = 0; i < kBallsPerShot && !_SelectedAreaBallList.empty(); ++i) FireOneBall(act);
}

void GameManager::FireOneBall(const OnParabolaCompleted& act) {
    const int index = Random::Range(0, static_cast<int>(_SelectedAreaBallList.size()));
    const Ref<Transform> ball = _SelectedAreaBallList[static_cast<std::size_t>(index)];
    _SelectedAreaBallList.erase(_SelectedAreaBallList.begin() + index);
    if (!ball) return;
    const Vector3 origin = _TopThrowPoint ? _TopThrowPoint->position() : ball->position();
    ball->SetPosition(origin + Random::insideUnitSphere() * _ThrowRandomRange);
    ball->gameObject()->SetActive(true);
    if (auto* helper = ball->gameObject()->GetComponent<BallHelper>()) {
        _BallHelperList.emplace_back(helper);
        helper->_IsInArea = false;
        helper->_DisableAfterLanding = false;
    }
    if (auto* body = ball->gameObject()->GetComponent<Rigidbody>()) {
        body->SetIsKinematic(true);
        body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    }
    if (_ThrowScript) {
        _ThrowScript->StartCoroutine(_ThrowScript->SimulateFall(ball, _Target, ball, act));
    }
}

void GameManager::UpdateProgress(float percent) {
    if (_TargetController && _TargetController->_BallPercent) {
        _TargetController->_BallPercent->text = std::to_string(std::lround(percent)) + "%";
    }
    if (_UIManager) _UIManager->UpdateBallFill(percent / 100.0f);
}

float GameManager::GetPercentage(const std::vector<Ref<AreaInfo>>& areas) const {
    const auto capacityOf = [](const std::vector<Ref<AreaInfo>>& list) {
        long total = 0;
        for (const Ref<AreaInfo>& area : list) {
            if (area) total += area->_BallCapacity;
        }
        return total;
    };
    const long all = capacityOf(_Areas);
    return all > 0 ? static_cast<float>(capacityOf(areas)) / static_cast<float>(all) : 0.0f;
}

void GameManager::CheckForGameComplete() {
    _IsCompleted = true;
    GameCompleted(true);
}

void GameManager::ShowPouringComplete(int percent) {
    if (completionParticleShown || !UserAppreciation::Instance) return;
    const AppreciationReq& entry = UserAppreciation::Instance->_PouringComplete;
    if (entry._CompletePercentage > static_cast<float>(percent) / 100.0f) return;
    completionParticleShown = true;
    UserAppreciation::ShowEffect(entry);
}

}  // namespace game
