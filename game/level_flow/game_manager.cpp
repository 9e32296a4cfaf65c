#include "game/level_flow/game_manager.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
#include "engine/math/quaternion.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/balls/area_edge.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_controller.h"
#include "game/balls/ball_helper.h"
#include "game/balls/helper_script.h"
#include "game/balls/obstacle_controller.h"
#include "game/feedback/sound_manager.h"
#include "game/feedback/user_appreciation.h"
#include "game/level_flow/animation_values_script.h"
#include "game/level_flow/ball_stock.h"
#include "game/level_flow/bonus_levels.h"
#include "game/level_flow/camera_controller.h"
#include "game/level_flow/fill_meter.h"
#include "game/level_flow/level_detail_script.h"
#include "game/level_flow/level_manager.h"
#include "game/level_flow/progression_rules.h"
#include "game/monetisation/ad_manager_kestrel.h"
#include "game/monetisation/app_rating_script.h"
#include "game/persistence/data_strings.h"
#include "game/persistence/saved_data.h"
#include "game/persistence/saved_progress.h"
#include "game/publisher_sdk/event_tracker.h"
#include "game/tools/breaker_controller.h"
#include "game/tools/cleaner_controller.h"
#include "game/tools/color_picker.h"
#include "game/tools/deformer_controller.h"
#include "game/tools/liquid_drop_controller.h"
#include "game/tools/paint_helper.h"
#include "game/tools/parabola_throw.h"
#include "game/tools/suction_controller.h"
#include "game/tools/target_controller.h"
#include "game/tools/touch_manager.h"
#include "game/ui/colour_marks.h"
#include "game/ui/fill_prefab_item.h"
#include "game/ui/level_button.h"
#include "game/ui/screen_manager.h"
#include "game/ui/shop_manager.h"
#include "game/ui/target_picture_fit.h"
#include "game/ui/tutorial_manager.h"
#include "game/ui/ui_manager.h"
#include "services/analytics/analytics.h"
#include "services/paint/paintable_texture.h"
#include "services/pool/pool_registry.h"
#include "services/pool/spawn_pool.h"
#include "services/tween/tweens.h"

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
    if (_Deformer) _Deformer->SetPalette(_ColorMats);
}

void GameManager::OnEnable() { Listen(); }

void GameManager::OnDisable() { StopListening(); }

namespace {

// Takes the handler out, then puts it back when listening: listening twice
// never hears an event twice.
template <class Source, class Target, class Method>
void Hear(Source& event, Target* target, Method method, bool listen) {
    event.Remove(target, method);
    if (listen) event.Add(target, method);
}

}  // namespace

void GameManager::Listen() { Subscribe(true); }

void GameManager::StopListening() { Subscribe(false); }

void GameManager::Subscribe(bool listen) {
    Hear(TouchManager::OnTouchStationary, this, &GameManager::OnFingerTouched, listen);
    Hear(TouchManager::OnTouchDrag, this, &GameManager::OnFingerTouched, listen);
    Hear(TouchManager::OnTouchUp, this, &GameManager::OnStopAreaTap, listen);
    Hear(LevelManager::OnLevelReady, this, &GameManager::StartGame, listen);
    Hear(BallHelper::OnSplatShown, this, &GameManager::OnSplatShown, listen);
    Hear(BallHelper::OnCoinCollected, this, &GameManager::OnCoinCollected, listen);
    Hear(ObstacleController::OnBallBlocked, this, &GameManager::OnBallBlocked, listen);
    Hear(FillPrefabItem::OnPrefabChosen, this, &GameManager::OnFillItemChosen, listen);
    Hear(ShopManager::OnPrefabListUpdated, this, &GameManager::TakeFillItems, listen);
    if (_UIManager) Hear(_UIManager->OnSkipPaid, this, &GameManager::SkipLevel, listen);
    if (_CleanerController) {
        Hear(_CleanerController->OnBallCleaned, this, &GameManager::OnBallCleaned, listen);
    }
    if (_ThrowScript) Hear(_ThrowScript->OnBallHandedBack, this, &GameManager::ReturnBall, listen);
    if (_TargetController) {
        Hear(_TargetController->OnPourHeld, this, &GameManager::OnPourHeld, listen);
    }
    if (_ColorPicker) ListenToWheel(*_ColorPicker, listen);
    for (const Ref<AreaInfo>& area : _Areas) {
        if (area) ListenToArea(*area, listen);
    }
}

void GameManager::ListenToArea(AreaInfo& area, bool listen) {
    Hear(area.OnBallCounted, this, &GameManager::OnBallCounted, listen);
    Hear(area.OnFilled, this, &GameManager::OnAreaFilled, listen);
    Hear(area.OnBallRejected, this, &GameManager::OnBallRejected, listen);
    Hear(area.OnBallHandedBack, this, &GameManager::ReturnBall, listen);
}

void GameManager::ListenToWheel(ColorPicker& wheel, bool listen) {
    Hear(wheel.OnColorPicked, this, &GameManager::OnColorPicked, listen);
    Hear(wheel.OnHeld, this, &GameManager::OnWheelHeld, listen);
}

void GameManager::WatchArea(AreaInfo* area) {
    if (area == nullptr) return;
    if (std::find(_Areas.begin(), _Areas.end(), area) == _Areas.end()) _Areas.emplace_back(area);
    area->Initialize(_CompletionPercentage, _CreatingCustomDesign);
    ListenToArea(*area, isActiveAndEnabled());
}

void GameManager::UseColorPicker(ColorPicker* wheel) {
    if (_ColorPicker) ListenToWheel(*_ColorPicker, false);
    _ColorPicker = wheel;
    if (wheel == nullptr) return;
    ListenToWheel(*wheel, isActiveAndEnabled());
    HandColorsToWheel();
    HandUndoModeDown();
}

void GameManager::HandColorsToWheel() const {
    if (!_ColorPicker || !_CurrentLevelInfo) return;
    std::vector<Color> colors;
    for (const std::shared_ptr<Material>& material : _CurrentLevelInfo->_Mats) {
        colors.push_back(material ? material->color : Color::white());
    }
    _ColorPicker->SetLevelColors(std::move(colors));
}

void GameManager::HandUndoModeDown() const {
    if (_ColorPicker) _ColorPicker->_Undoing = _Undoing;
}

void GameManager::StartGame(bool bonusLevel, bool specialLevel) {
    SavedData* record = SavedProgress("The level start");
    if (record == nullptr) return;
    isBonusLevel = bonusLevel;
    isSpecialLevel = specialLevel;
    if (TutorialManager::Instance && LevelManager::Instance) {
        TutorialManager::Instance->CheckForFillTutorial(LevelManager::Instance->_CurrentLevel);
    }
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
    if (SoundManager::Instance) SoundManager::Instance->StartLevelMusic(record->_CurrentLevel);
}

void GameManager::SendProgression(bool completed, const SavedData& record) const {
    // A start reports the level being played; a completion reports the
    // progress frontier, which is what the progression funnel counts.
    Analytics::NewProgressionEvent(
        completed ? ProgressionStatus::Complete : ProgressionStatus::Start,
        LevelText(completed ? record._LevelsCompleted : record._CurrentLevel));
    completed ? Kestrel::EventTracker::ClearStage(record._CurrentLevel)
              : Kestrel::EventTracker::TryStage(record._CurrentLevel);
}

void GameManager::UpdateRatePopup(SavedData& record) const {
    AppRatingScript* rating = AppRatingScript::Instance.get();
    std::optional<ProgressionRules::RatingPrompt> prompt;
    if (rating != nullptr) {
        prompt = ProgressionRules::RatingPrompt{rating->_FirstShowLevelRequirement,
                                                rating->_SubsequentShowLevelRequirement};
    }
    if (ProgressionRules::CountStartForRating(record, prompt)) rating->ShowRatePopup();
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
    for (const Ref<AreaInfo>& area : _Areas) {
        if (area) ListenToArea(*area, false);
    }
    _Areas.clear();
    if (_CurrentLevelInfo) {
        for (AreaInfo* area :
             _CurrentLevelInfo->gameObject()->GetComponentsInChildren<AreaInfo>()) {
            WatchArea(area);
        }
    }
    HandColorsToWheel();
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
        _UIManager->OnLevelStarted(isBonusLevel || isSpecialLevel, BonusPicture());
        if (!_CreatingCustomDesign) SetActiveIfAlive(_UIManager->_TargetImg, true);
        // The level's target picture keeps itself in the display's circle.
        if (_CurrentLevelInfo && _CurrentLevelInfo->_CompleteProduct) {
            if (auto* fit = _CurrentLevelInfo->_CompleteProduct->GetComponent<TargetPictureFit>()) {
                fit->_Circle = _UIManager->_TargetImg;
            }
        }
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
        ShowCustomDesign();
    } else {
        StartCoroutine(ShowMatch());
    }
    SetActiveIfAlive(_Target, false);
}

void GameManager::AdvanceLevel() {
    SavedData* record = SavedProgress("Advancing the level");
    if (record == nullptr) return;
    const LevelManager* catalogue = LevelManager::Instance.get();
    ProgressionRules::AdvanceLevel(
        *record, _CreatingCustomDesign,
        catalogue != nullptr ? std::optional<int>(catalogue->_MaxLevel) : std::nullopt);
    SaveProgress();
}

void GameManager::GoToNextLevel() { LoadLoadingScene(); }

void GameManager::LoadLoadingScene() const { SceneManager::LoadScene(_LoadingScene); }

void GameManager::RetryLevel() { ReloadLevel(); }

void GameManager::ReloadLevel() {
    stageProgress_.Stop();
    if (_UIManager) _UIManager->OnLevelReset();
    SaveProgress();
    LevelButton::ResumeOnNextMap();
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
    LevelButton::ResumeOnNextMap();
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
}

void GameManager::OpenLevelForCustomDesign() {
    SavedData* record = SavedProgress("Opening the custom design");
    if (record == nullptr) return;
    // The same level comes back in free play; the mode lasts until a
    // level is advanced (from its card or the gallery flight).
    record->_CreatingCustomDesign = true;
    ReloadLevel();
}

void GameManager::DisableRemoveAdsBtn() {
    if (_UIManager) SetActiveIfAlive(_UIManager->_RemoveAdsBtn, false);
}

bool GameManager::RequestInterstitialIfDue() {
    const SavedData* record = SavedProgress("The interstitial moment");
    if (record == nullptr || !ProgressionRules::InterstitialDue(*record, _ShowAdAfterLevel)) {
        return false;
    }
    if (!ADManagerKestrel::Instance) return false;
    ADManagerKestrel::Instance->ShowInterstitial();
    return true;
}

void GameManager::OnFingerTouched(Vector3 /*pos*/) {
    if (_IsFirstPass || _IsInputOnAnObject || _IsAtDeformStage || _IsAtBreakStage ||
        _IsAtCleaningStage) {
        return;
    }
    FireTimer::State timer = FireTimerState();
    FireTimer::Hold(timer);
    KeepFireTimerState(timer);
}

void GameManager::OnStopAreaTap(Vector3 /*pos*/) {
    FireTimer::State timer = FireTimerState();
    FireTimer::Release(timer);
    KeepFireTimerState(timer);
}

void GameManager::ResetVariables() {
    if (magnet) Destroy(magnet->gameObject());
    if (CameraController::Instance) CameraController::Instance->OnLevelReset();
    StopTheAttempt();
    TakeBackBalls();
    for (const Ref<AreaInfo>& area : _Areas) {
        if (area) area->gameObject()->SetActive(true);
    }
    for (const Ref<MeshRenderer>& mesh : _AreaMeshes) {
        if (!mesh) continue;
        mesh->SetEnabled(false);
        if (auto* paint = mesh->gameObject()->GetComponent<PaintableTexture>()) paint->Clear();
    }
    for (const Ref<Transform>& splat : _MeltedBalls) {
        if (splat) Destroy(splat->gameObject());
    }
    _MeltedBalls.clear();
    for (const Ref<Transform>& splat : _UncountedSplats) {
        if (splat) Destroy(splat->gameObject());
    }
    _UncountedSplats.clear();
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
    HandUndoModeDown();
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
    ShowFillStage();
}

// Whatever the old attempt still had under way ends here: the stage
// routines and the finish, the painting of the balls, the deform button due
// after the last area filled, and the counting of the melt or the clean.
void GameManager::StopTheAttempt() {
    StopAllCoroutines();
    CancelInvoke("ShowDeformBtn");
    if (PaintHelper::Instance) PaintHelper::Instance->StopAllCoroutines();
    stageProgress_.Stop();
}

// Every ball of the old attempt leaves the level: the counted ones through
// their areas, the others (still falling, or left outside the mould) as the
// stage hands back a stray ball.
void GameManager::TakeBackBalls() {
    const bool afterTheFill = _IsAtDeformStage || _IsAtCleaningStage;
    for (const Ref<AreaInfo>& area : _Areas) {
        if (area) area->OnLevelReset(afterTheFill);
    }
    const std::vector<Ref<BallHelper>> fired = std::move(_BallHelperList);
    _BallHelperList.clear();
    for (const Ref<BallHelper>& ball : fired) {
        if (ball && ball->gameObject()->activeSelf()) ReturnBall(ball->transform());
    }
}

// The fill stage as the level first showed it: the level controls with the
// colour wheel, the target picture, the display's bar and counts at zero.
void GameManager::ShowFillStage() {
    SetActiveIfAlive(_LevelCanvas, true);
    SetActiveIfAlive(_DeformBtn, false);
    SetActiveIfAlive(_DragTutorialPanel, false);
    UpdateProgress(0.0f);
    // The cup's percentage comes back with the cup, at the next colour.
    if (_TargetController && _TargetController->_BallPercent) {
        if (Transform* holder = _TargetController->_BallPercent->transform()->parent()) {
            holder->gameObject()->SetActive(false);
        }
    }
    if (!_UIManager) return;
    _UIManager->OnLevelReset();
    if (!_CreatingCustomDesign) SetActiveIfAlive(_UIManager->_TargetImg, true);
}

void GameManager::ResetLevelPieces() const {
    if (!_CurrentLevelInfo) return;
    const LevelDetailScript& level = *_CurrentLevelInfo;
    if (auto* animator = level.gameObject()->GetComponent<Animator>()) animator->SetEnabled(false);
    // The finish lifts, turns, shrinks and hides the pieces, and its moves
    // would carry on from where the reset puts them.
    if (level._CarvedPiece) {
        Transform* carved = level._CarvedPiece->transform();
        Tweens::Kill(carved);
        if (auto* collider = level._CarvedPiece->GetComponent<MeshCollider>()) {
            collider->SetEnabled(true);
        }
        carved->SetPosition(level._CarvedStartPos);
        level._CarvedPiece->SetActive(true);
    }
    if (level._FilledPiece) {
        Transform* filled = level._FilledPiece.get();
        Tweens::Kill(filled);
        Vector3 start = level._FilledStartPos;
        start.y = -1.0f;
        filled->SetPosition(start);
        filled->SetLocalRotation(level._FilledStartRotation);
        filled->SetLocalScale(level._FilledStartScale);
    }
    if (!_CreatingCustomDesign) SetActiveIfAlive(level._CompleteProduct, true);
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
    FillMeter meter;
    for (const Ref<AreaInfo>& each : _Areas) {
        if (!each) continue;
        meter.Add(each->_BallCapacity, static_cast<long>(each->_BallsInArea.size()),
                  static_cast<long>(each->_CorrectBallsInArea.size()));
    }
    const long fill = meter.FillPercent();
    UpdateProgress(static_cast<float>(fill));
    ShowPouringComplete(static_cast<int>(meter.CorrectnessPercent(_CreatingCustomDesign)));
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

void GameManager::OnBallCounted(AreaInfo* area, bool correctColour) {
    if (area->_BallsInArea.size() == 1 && _UIManager) _UIManager->SelectArea(area);
    if (!correctColour) ShowUndoWarning();
    ShowFeedbackParticle(correctColour);
    area->ReleaseCompletionEffect(IsLastArea(area));
    UpdateBallPercentOnTarget(area);
}

void GameManager::OnBallRejected(AreaInfo* area, Transform* ball) {
    ReturnBall(ball);
    UpdateBallPercentOnTarget(area);
}

void GameManager::ShowUndoWarning() const {
    if (_UndoBtnHighlighted || _CreatingCustomDesign) return;
    if (_UndoBtnAnim) _UndoBtnAnim->SetEnabled(true);
    SetActiveIfAlive(_UndoBtnWarnObj, true);
}

// Without a melt material of the ball's very colour the splat keeps the one
// it has and is not listed for painting; it is still on the piece, so it is
// kept among the splats the cleaner sweeps and the finish hides.
void GameManager::OnSplatShown(BallHelper* ball, Transform* splat) {
    // Melted paint stays on its own area's floor; a ball no area counted has
    // none to spread over.
    ball->SetSplatRoom(ball->_DroppedArea
                           ? AreaEdge::Room(*ball->_DroppedArea, ball->transform()->position())
                           : 0.0f);
    const std::shared_ptr<Material> melt =
        HelperScript::FirstEqualMaterial(_MeltColorMats, ball->BallColor());
    if (melt) {
        if (auto* renderer = splat->gameObject()->GetComponent<MeshRenderer>()) {
            renderer->SetSharedMaterial(melt);
        }
    }
    if (melt && ball->_IsInArea) {
        _MeltedBalls.emplace_back(splat);
    } else if (std::none_of(_UncountedSplats.begin(), _UncountedSplats.end(),
                            [splat](const Ref<Transform>& kept) { return kept.get() == splat; })) {
        _UncountedSplats.emplace_back(splat);
    }
}

void GameManager::OnCoinCollected(Vector3 position) {
    if (_UIManager) _UIManager->AnimateCoinInGP(position);
}

void GameManager::OnColorPicked(Color color, bool byPlayer) {
    if (byPlayer) DisableRemoveAdsBtn();
    OnAreaTapped(color);
}

void GameManager::OnWheelHeld(bool held) {
    _IsInputOnAnObject = held;
    if (_TargetController) _TargetController->inputOnAnObject = held;
}

void GameManager::OnPourHeld() { OnAreaTapContinue(nullptr); }

// The fill stage: colour choice, stock of balls, firing.

namespace {

constexpr int kAdditionalBallsPerItem = 50;
// The drag hint is for the first levels only.
constexpr int kLastLevelWithDragHint = 2;

bool Listed(const std::vector<Ref<Transform>>& balls, const Transform* ball) {
    return std::any_of(balls.begin(), balls.end(),
                       [ball](const Ref<Transform>& listed) { return listed.get() == ball; });
}

// The top-up takes the material of the very colour chosen; a colour that is
// only the same to the eye still gets that material rather than none.
std::shared_ptr<Material> TopUpMaterial(const std::vector<std::shared_ptr<Material>>& materials,
                                        const Color& color) {
    if (std::shared_ptr<Material> exact = HelperScript::FirstEqualMaterial(materials, color)) {
        return exact;
    }
    return HelperScript::FirstMatchingMaterial(materials, color);
}

// A ball is never left without a material: one that would count as wrong
// everywhere and show nothing.
void SetBallMaterial(Transform* ball, const std::shared_ptr<Material>& material) {
    const auto* helper = ball->gameObject()->GetComponent<BallHelper>();
    if (material && helper != nullptr && helper->_MainMesh) {
        helper->_MainMesh->SetSharedMaterial(material);
    }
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
    FireTimer::State timer = FireTimerState();
    const FireTimer::View view = FireTimer::Step(timer, dt, _FiringTimeOffset);
    KeepFireTimerState(timer);
    if (view.fill.has_value()) _FireTimerImg->fillAmount = *view.fill;
    if (view.tilt.has_value()) TiltCup(*view.tilt);
    if (view.hideRing) _FireTimerImg->gameObject()->SetActive(false);
    KeepFireRingAtCup(timer.dragging);
}

void GameManager::KeepFireRingAtCup(bool filling) const {
    if (!_FireTimerImg->gameObject()->activeSelf()) return;
    _FireTimerImg->color = filling ? _FireTimerFillColor : _FireTimerEmptyColor;
    const Camera* camera = Camera::main();
    if (camera == nullptr || !_TargetController || !_TargetController->_MeshRenderer) return;
    const Vector3 seen =
        camera->WorldToScreenPoint(_TargetController->_MeshRenderer->transform()->position());
    _FireTimerImg->transform()->SetPosition(Vector3(seen.x, seen.y, 0.0f));
}

FireTimer::State GameManager::FireTimerState() const {
    return FireTimer::State{_Dragging, _CanFire, _LastFireProgress, timeAtLastShot};
}

void GameManager::KeepFireTimerState(const FireTimer::State& state) {
    _Dragging = state.dragging;
    _CanFire = state.ready;
    _LastFireProgress = state.progress;
    timeAtLastShot = state.lastShotTime;
}

void GameManager::TiltCup(float tilt) const {
    if (!_TargetController || !_TargetController->_MeshRenderer) return;
    const Quaternion rest = Quaternion::Euler(_TargetController->_NormalAngle);
    const Quaternion pouring = Quaternion::Euler(_TargetController->_DroppingAngle);
    _TargetController->_MeshRenderer->transform()->SetLocalRotation(
        Quaternion::Lerp(rest, pouring, tilt));
}

void GameManager::ShowFireTimer() {
    if (_FireTimerImg && !_FireTimerImg->gameObject()->activeSelf()) {
        _FireTimerImg->gameObject()->SetActive(true);
    }
    FireTimer::State timer = FireTimerState();
    FireTimer::StartFromEmpty(timer);
    KeepFireTimerState(timer);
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
        return each && HelperScript::ColorMatchs(each->_AreaColorCode, area->_AreaColorCode);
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
    const std::shared_ptr<Material> material = HelperScript::FirstMatchingMaterial(_ColorMats, col);
    if (!material) {
        Debug::LogWarning("No ball material has the colour " + HelperScript::ColorCode(col), this);
    }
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
    if (BallStock::RefillOnChoice(_SelectedAreaBallList.size())) AddMoreBalls(col);
}

void GameManager::AddMoreBalls(Color col) {
    SpawnPool* pool = PoolRegistry::Find(_3DPool);
    if (pool == nullptr || !_FillPrefab) return;
    const std::shared_ptr<Material> material = TopUpMaterial(_ColorMats, col);
    for (int i = 0; i < BallStock::kRefillBalls; ++i) {
        Transform* ball = pool->Spawn(_FillPrefab->gameObject());
        if (ball == nullptr) return;
        if (auto* helper = ball->gameObject()->GetComponent<BallHelper>()) {
            helper->ResetValues();
            helper->_Pool = pool;
        }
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

void GameManager::OnFillItemChosen(GameObject* prefab) {
    ChangeFillPrefab(prefab != nullptr ? prefab->transform() : nullptr);
}

void GameManager::TakeFillItems(const std::vector<Ref<GameObject>>& templates) {
    _FillPrefabsUnlocked = templates;
}

void GameManager::OnAreaTapContinue(OnParabolaCompleted act) {
    if (_Undoing) return;
    SetActiveIfAlive(_DragTutorialPanel, false);
    if (!_CanFire) {
        if (_FireTimerImg) _FireTimerImg->gameObject()->SetActive(true);
        return;
    }
    FireTimer::State timer = FireTimerState();
    const bool shot = FireTimer::TakeShot(timer, Time::time(), _FireRate);
    KeepFireTimerState(timer);
    if (!shot) return;
    // Liquid levels pour from their emitter, which comes with the liquid fill.
    if (!_UseLiquid) ShootBalls(std::move(act));
}

void GameManager::ShootBalls(OnParabolaCompleted act) {
    if (_UIManager) SetActiveIfAlive(_UIManager->_RemoveAdsBtn, false);
    if (BallStock::RefillBeforeShot(_SelectedAreaBallList.size())) AddMoreBalls(_CurrentColor);
    for (int i = 0; i < BallStock::kBallsPerShot && !_SelectedAreaBallList.empty(); ++i) {
        FireOneBall(act);
    }
}

void GameManager::FireOneBall(const OnParabolaCompleted& act) {
    const Ref<Transform> ball = BallStock::TakeRandom(_SelectedAreaBallList);
    if (!ball) return;
    const Vector3 origin = _TopThrowPoint ? _TopThrowPoint->position() : ball->position();
    ball->SetPosition(origin + Random::insideUnitSphere() * _ThrowRandomRange);
    ball->gameObject()->SetActive(true);
    if (auto* helper = ball->gameObject()->GetComponent<BallHelper>()) {
        _BallHelperList.emplace_back(helper);
        helper->_IsInArea = false;
        helper->_DisableAfterLanding = false;
    }
    if (auto* impacts = ball->gameObject()->GetComponent<BallController>()) {
        impacts->_IsSecondPass = _IsSecondPass;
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
    return FillMeter::Share(capacityOf(areas), capacityOf(_Areas));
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
