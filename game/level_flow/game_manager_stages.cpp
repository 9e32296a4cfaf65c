// The level controller's stages after the fill: the break, the melt (the
// balls' colours painted onto the filled piece area by area, then the melt
// tool) and the clean.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"
#include "engine/core/time.h"
#include "engine/math/bounds.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/balls/area_edge.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/balls/helper_script.h"
#include "game/feedback/user_appreciation.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"
#include "game/persistence/saved_data.h"
#include "game/persistence/saved_progress.h"
#include "game/tools/breaker_controller.h"
#include "game/tools/cleaner_controller.h"
#include "game/tools/deformer_controller.h"
#include "game/tools/paint_helper.h"
#include "game/tools/tool_drag.h"
#include "game/ui/tutorial_manager.h"
#include "game/ui/ui_manager.h"
#include "services/paint/paintable_texture.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

namespace {

// The height moves of the pieces are meant as jumps; a tween this short
// lands on the next frame.
constexpr float kPieceJumpTime = 0.01f;
constexpr float kCarvedSinkTime = 0.3f;

// Drops the entries of an area's list that are gone or hidden: what is
// painted is what the player still sees.
void KeepVisibleBalls(std::vector<Ref<Transform>>& balls) {
    std::erase_if(balls, [](const Ref<Transform>& ball) { return !ball; });
    std::erase_if(balls,
                  [](const Ref<Transform>& ball) { return !ball->gameObject()->activeSelf(); });
}

// The balls the cleaner has to sweep: every ball in play has melted into a
// splat on its area's floor when the clean begins. One that left the play
// before (parked in its pool while its area still listed it) left nothing to
// sweep, and a stray its area counted while it lay off the area's floor
// (against the far side of a wall, or past the outline) left its drop where
// no floor is. Neither is counted, so the bar can always reach its end.
// A ball no area took counts only while it lies on the piece: one that rolled
// off on to the table round it, or fell below it, is out of the cleaning
// tool's reach and out of the player's sight, and would keep the bar from
// its end with nothing left to sweep.
bool LeftASplatOnThePiece(const BallHelper& ball, const std::optional<Bounds>& piece) {
    const bool splatShown = ball._ChildSplat && ball._ChildSplat->gameObject()->activeInHierarchy();
    if (!splatShown && !ball.gameObject()->activeInHierarchy()) return false;
    const Vector3 at = splatShown ? ball._ChildSplat->position() : ball.transform()->position();
    if (ball._DroppedArea) return AreaEdge::Room(*ball._DroppedArea, at) > 0.0f;
    if (!piece) return true;
    const Vector3 low = piece->min(), high = piece->max();
    return at.x >= low.x && at.x <= high.x && at.z >= low.z && at.z <= high.z && at.y >= low.y;
}

int BallsToSweep(const std::vector<Ref<BallHelper>>& balls, const std::optional<Bounds>& piece) {
    return static_cast<int>(
        std::count_if(balls.begin(), balls.end(), [&piece](const Ref<BallHelper>& ball) {
            return ball && LeftASplatOnThePiece(*ball, piece);
        }));
}

}  // namespace

void GameManager::TurnOffElementsInScreen() {
    if (_CurrentLevelInfo && _CurrentLevelInfo->_CarvedPiece) {
        if (auto* collider = _CurrentLevelInfo->_CarvedPiece->GetComponent<MeshCollider>()) {
            collider->SetEnabled(false);
        }
    }
    for (const Ref<AreaInfo>& area : _Areas) {
        if (area) area->gameObject()->SetActive(false);
    }
    SetActiveIfAlive(_Target, false);
    SetActiveIfAlive(_InteractiveBtns, false);
    if (_UIManager) StartCoroutine(AnimateRect(_UIManager->_PrefabSelectionAnimTime));
    // From here on the balls in play are exactly the counted ones, frozen
    // where they lie.
    _BallHelperList.clear();
    for (const Ref<AreaInfo>& area : _Areas) {
        if (!area) continue;
        for (const Ref<Transform>& ball : area->_BallsInArea) {
            if (!ball) continue;
            if (auto* helper = ball->gameObject()->GetComponent<BallHelper>()) {
                _BallHelperList.emplace_back(helper);
            }
        }
    }
    for (const Ref<BallHelper>& ball : _BallHelperList) {
        if (auto* body = ball->gameObject()->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    }
}

Routine GameManager::AnimateRect(float time) {
    if (!_UIManager || !_UIManager->_PrefabSelectionPanel) co_return;
    const Ref<RectTransform> panel = _UIManager->_PrefabSelectionPanel;
    const Vector2 target = _UIManager->_PrefabSelectionNewPos;
    const Vector2 fromMin = panel->offsetMin();
    const Vector2 fromMax = panel->offsetMax();
    const Vector2 toMin(0.0f, target.y);
    const Vector2 toMax(0.0f, -target.x);
    // A zero time ends the slide at its target at once.
    float t = 0.0f;
    do {
        t += Time::deltaTime();
        const float f = time > 0.0f ? Mathf::Clamp01(t / time) : 1.0f;
        if (!panel) co_return;
        panel->SetOffsetMin(Vector2::Lerp(fromMin, toMin, f));
        panel->SetOffsetMax(Vector2::Lerp(fromMax, toMax, f));
        if (t < time) co_await NextFrame{};
    } while (t < time);
}

void GameManager::MoveToBreakingStage() {
    _IsAtBreakStage = true;
    TurnOffElementsInScreen();
    if (_BreakerController) _BreakerController->gameObject()->SetActive(true);
}

void GameManager::MoveToDeformingStage() {
    RequestInterstitialIfDue();
    if (_Undoing) StopUndoing();
    _IsAtDeformStage = true;
    TurnOffElementsInScreen();
    if (_CurrentLevelInfo && _CurrentLevelInfo->_FilledPiece) {
        Tweens::MoveY(_CurrentLevelInfo->_FilledPiece.get(), _CurrentLevelInfo->_YPosForPaint,
                      kPieceJumpTime);
    }
    StartCoroutine(StartDeformProcess());
    if (TutorialManager::Instance) TutorialManager::Instance->ShowMeltInstructionTutorial();
    if (!isBonusLevel) return;
    if (_CurrentLevelInfo) SetActiveIfAlive(_CurrentLevelInfo->_CurrencyCoins, false);
    SavedData* record = SavedProgress("Recording the bonus level");
    if (record == nullptr) return;
    std::vector<int>& done = record->_BonusLevelCompleted;
    if (std::find(done.begin(), done.end(), record->_CurrentLevel) == done.end()) {
        done.push_back(record->_CurrentLevel);
        ++record->_NumberOfBonusCompleted;
    }
    SaveProgress();
}

Routine GameManager::StartDeformProcess() {
    HideColorBtns();
    co_await StartCoroutine(PaintOnMesh());
    if (_ProcessProgressTxt) _ProcessProgressTxt->text = "2/3";
    if (_CurrentTask) _CurrentTask->text = "Melt";
    if (_NextTask) _NextTask->text = "Clean";
    FollowMelt();
    if (_BreakerController) _BreakerController->gameObject()->SetActive(false);
    if (_Deformer) _Deformer->gameObject()->SetActive(true);
}

void GameManager::HideColorBtns() { SetActiveIfAlive(_LevelCanvas, false); }

Routine GameManager::PaintOnMesh() {
    if (_AreaMeshes.empty() || !_AreaMeshes.front()) co_return;
    if (paintLayer < 0) paintLayer = _AreaMeshes.front()->gameObject()->layer();
    // Rays find a mesh only through a collider: one per frame, as adding a
    // mesh collider is the costly part. One left by a painting cut short is
    // used again.
    std::vector<Ref<MeshCollider>> colliders;
    for (const Ref<MeshRenderer>& mesh : _AreaMeshes) {
        MeshCollider* collider = nullptr;
        if (mesh) {
            collider = mesh->gameObject()->GetComponent<MeshCollider>();
            if (collider == nullptr) collider = mesh->gameObject()->AddComponent<MeshCollider>();
        }
        colliders.emplace_back(collider);
        co_await NextFrame{};
    }
    for (const Ref<AreaInfo>& area : _Areas) {
        if (!area) continue;
        GameObject* areaObject = area->gameObject();
        const auto found =
            std::find_if(_AreaMeshes.begin(), _AreaMeshes.end(), [&](const Ref<MeshRenderer>& m) {
                return m && m->gameObject()->name == areaObject->name;
            });
        if (found != _AreaMeshes.end()) {
            GameObject* mesh = (*found)->gameObject();
            mesh->SetLayer(paintLayer);
            ChangeLayerToAvoidPaint(mesh);
        } else {
            // The balls are still painted, on whichever mesh was left paintable.
            Debug::Log("Not found : " + areaObject->name + " (AreaInfo)", areaObject);
        }
        KeepVisibleBalls(area->_BallsInArea);
        if (PaintHelper::Instance) {
            co_await PaintHelper::Instance->StartCoroutine(
                PaintHelper::Instance->PaintAllBalls(area->_BallsInArea));
        }
        if (found != _AreaMeshes.end() && area->_BallsInArea.empty()) ShowBareFloor(**found);
        if (found != _AreaMeshes.end()) {
            const Ref<MeshCollider>& collider =
                colliders[static_cast<std::size_t>(found - _AreaMeshes.begin())];
            if (collider) Destroy(collider.get());
            co_await NextFrame{};
        }
    }
    co_await WaitForEndOfFrame{};
    for (const Ref<MeshRenderer>& mesh : _AreaMeshes) {
        if (mesh) mesh->gameObject()->SetLayer(paintLayer);
    }
}

// An area nobody poured into melts into nothing: it keeps the look of the
// mould's bare floor on the piece, the result card and the wall, where white
// paint would read as a hole.
void GameManager::ShowBareFloor(MeshRenderer& areaMesh) const {
    auto* paint = areaMesh.gameObject()->GetComponent<PaintableTexture>();
    const MeshRenderer* mould = _CurrentLevelInfo && _CurrentLevelInfo->_CarvedPiece
                                    ? _CurrentLevelInfo->_CarvedPiece->GetComponent<MeshRenderer>()
                                    : nullptr;
    if (paint == nullptr || mould == nullptr || !mould->sharedMaterial()) return;
    paint->Fill(Color32(mould->sharedMaterial()->color));
}

void GameManager::ChangeLayerToAvoidPaint(GameObject* exceptThisObj) {
    for (const Ref<MeshRenderer>& mesh : _AreaMeshes) {
        if (mesh && mesh->gameObject() != exceptThisObj) mesh->gameObject()->SetLayer(0);
    }
}

void GameManager::StartCleaning() {
    RequestInterstitialIfDue();
    PrepareForCleaning();
    FollowClean();
    _IsAtCleaningStage = true;
    _IsAtDeformStage = false;
    if (_CleanerController) _CleanerController->gameObject()->SetActive(true);
    if (_CurrentLevelInfo && _CurrentLevelInfo->_FilledPiece) {
        Tweens::MoveY(_CurrentLevelInfo->_FilledPiece.get(), _CurrentLevelInfo->_NewYPos,
                      kPieceJumpTime);
    }
    if (_CurrentLevelInfo && _CurrentLevelInfo->_CarvedPiece) {
        Transform* carved = _CurrentLevelInfo->_CarvedPiece->transform();
        carvedPieceDefY = carved->position().y;
        Tweens::MoveY(carved, 0.0f, kCarvedSinkTime);
    }
    if (TutorialManager::Instance) TutorialManager::Instance->ShowCleanInstructionTutorial();
}

void GameManager::FollowMelt() {
    stageProgress_.StartMelt(static_cast<int>(_BallHelperList.size()));
    if (_UIManager) _UIManager->MoveToMeltProcess(stageProgress_.total());
}

void GameManager::FollowClean() {
    std::optional<Bounds> piece;
    if (_CurrentLevelInfo && _CurrentLevelInfo->_CarvedPiece) {
        if (const auto* renderer = _CurrentLevelInfo->_CarvedPiece->GetComponent<MeshRenderer>()) {
            piece = renderer->bounds();
        }
    }
    stageProgress_.StartClean(BallsToSweep(_BallHelperList, piece));
    if (_UIManager) _UIManager->MoveToCleanProcess(stageProgress_.total());
}

void GameManager::OnBallCleaned() { stageProgress_.CountCleaned(); }

// Every frame of the melt and the clean: the balls sink over many frames,
// while the cleaning tool's sweeps are counted as they come.
void GameManager::FollowStageProgress() {
    const StageProgress::Stage stage = stageProgress_.stage();
    if (stage == StageProgress::Stage::None) return;
    const bool melting = stage == StageProgress::Stage::Melt;
    if (melting) stageProgress_.SetMelted(MeltedBalls());
    if (_UIManager) ShowStageProgress(melting);
    if (UserAppreciation* praise = UserAppreciation::Instance.get()) {
        UserAppreciation::ShowPraise(
            melting ? praise->_MeltingParticles : praise->_CleaningParticles,
            stageProgress_.ratio());
    }
}

float GameManager::MeltedBalls() const {
    float melted = 0.0f;
    for (const Ref<BallHelper>& ball : _BallHelperList) {
        if (ball) melted += StageProgress::MeltedWorth(ball->_SunkPercentage);
    }
    return melted;
}

void GameManager::ShowStageProgress(bool melting) const {
    UIManager& display = *_UIManager;
    if (melting) {
        display.ShowMeltProgress(stageProgress_.done(), stageProgress_.barFill());
        if (stageProgress_.buttonDue()) display.ShowCleanBtn();
    } else {
        display.ShowCleanProgress(stageProgress_.done(), stageProgress_.barFill());
        if (stageProgress_.buttonDue()) display.ShowFinishBtn();
    }
}

void GameManager::PrepareForCleaning() {
    if (_ProcessProgressTxt) _ProcessProgressTxt->text = "3/3";
    if (_CurrentTask) _CurrentTask->text = "Clean";
    if (_NextTask) _NextTask->text = "Finish";
    for (const Ref<MeshRenderer>& mesh : _AreaMeshes) SetEnabledIfAlive(mesh, true);
    if (_Deformer) _Deformer->gameObject()->SetActive(false);
    // What the melt tool has not finished melts now: a ball left whole would
    // stand on the lifted piece, neither part of the paint nor anything the
    // cleaner could take.
    for (const Ref<BallHelper>& ball : _BallHelperList) {
        if (ball) ball->MeltAtOnce();
    }
    // The melted balls' splats, counted or not, become what the cleaning
    // tool sweeps; until now they had no business with the physics.
    for (const auto* splats : {&_MeltedBalls, &_UncountedSplats}) {
        for (const Ref<Transform>& splat : *splats) {
            if (!splat) continue;
            if (auto* trigger = splat->gameObject()->GetComponent<Collider>())
                trigger->SetEnabled(true);
        }
    }
}

void GameManager::SuckBalls(Transform* ball) {
    if (ball == nullptr) return;
    const auto inStock = [ball](const Ref<Transform>& stocked) { return stocked.get() == ball; };
    if (std::any_of(_SelectedAreaBallList.begin(), _SelectedAreaBallList.end(), inStock)) return;
    // A ball's colour is its visible mesh's, wherever the template puts it.
    Color own, stocked;
    if (!_SelectedAreaBallList.empty() && _SelectedAreaBallList.front() &&
        ToolDrag::BallColour(ball, own) &&
        ToolDrag::BallColour(_SelectedAreaBallList.front().get(), stocked) &&
        HelperScript::ColorMatchs(own, stocked)) {
        _SelectedAreaBallList.emplace_back(ball);
    }
    if (auto* helper = ball->gameObject()->GetComponent<BallHelper>()) helper->ReturnToPool();
}

void GameManager::StopUndoing() {
    _Undoing = false;
    HandUndoModeDown();
    OnAreaTapped(_CurrentColor);
    SetActiveIfAlive(_Suction, false);
    SetActiveIfAlive(_Target, true);
    for (const Ref<AreaInfo>& area : _Areas) {
        if (area) area->RemoveDisabledBalls();
    }
}

}  // namespace game
