// The end of a level: the piece presented, the result, and the product's
// flight onto the gallery wall.
#include <initializer_list>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/feedback/sound_manager.h"
#include "game/level_flow/animation_values_script.h"
#include "game/level_flow/camera_controller.h"
#include "game/level_flow/gallery_moment.h"
#include "game/level_flow/gallery_paint.h"
#include "game/level_flow/game_manager.h"

#include "game/level_flow/gallery_piece.h"
#include "game/level_flow/level_detail_script.h"
#include "game/level_flow/level_manager.h"
#include "game/persistence/saved_data.h"
#include "game/persistence/saved_progress.h"
#include "game/tools/cleaner_controller.h"
#include "game/tools/deformer_controller.h"
#include "game/ui/piece_snapshot.h"
#include "game/ui/ui_manager.h"
#include "services/paint/paintable_texture.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

namespace {

constexpr float kLiftSeconds = 0.3f;
constexpr float kHalfFlipSeconds = 0.25f;
constexpr float kCameraSeconds = 0.25f;
constexpr float kShrinkSeconds = 0.3f;
constexpr float kShrinkFactor = 0.6f;
constexpr float kApplauseVolume = 0.5f;
// The music is gone by the time the piece has been presented.
constexpr float kFinishMusicFade = 2.0f;
const Vector3 kMagnetUnderProduct(0.0f, -0.3f, 0.0f);

// Half a turn about the piece's own x axis from `start`. The second half
// starts from where the first one ends, not from where the piece is when it
// starts, which may still lack the first half's last step.
Quaternion HalfFlip(Transform* piece, Quaternion start, float seconds) {
    Tweens::Float(0.0f, 180.0f, seconds, [piece, start](float degrees) {
        piece->SetLocalRotation(start * Quaternion::AngleAxis(degrees, Vector3::right()));
    }).SetTarget(piece);
    return start * Quaternion::AngleAxis(180.0f, Vector3::right());
}

}  // namespace

void GameManager::StartFinish() {
    stageProgress_.Stop();
    if (_UIManager) _UIManager->FinishedBtnClicked();
    if (SoundManager::Instance) SoundManager::Instance->FadeOutMainMusic(kFinishMusicFade);
    StartCoroutine(ShowFinishAnimation());
}

Routine GameManager::ShowFinishAnimation() {
    if (_PoolParent) {
        for (BallHelper* ball : _PoolParent->GetComponentsInChildren<BallHelper>()) {
            ball->gameObject()->SetActive(false);
        }
    }
    RequestInterstitialIfDue();
    SetActiveIfAlive(_BallsParent, false);
    Transform* filled = _CurrentLevelInfo ? _CurrentLevelInfo->_FilledPiece.get() : nullptr;
    if (filled != nullptr) {
        for (int i = 0; i < filled->childCount(); ++i) {
            if (auto* paint = filled->GetChild(i)->gameObject()->GetComponent<PaintableTexture>()) {
                GalleryPaint::Saved(*paint, paint->Save());
            }
        }
    }
    if (_UseLiquid) {
        co_await WaitForSeconds{1.75f};
        GameCompleted(true);
        co_return;
    }
    for (const auto* splats : {&_MeltedBalls, &_UncountedSplats}) {
        for (const Ref<Transform>& splat : *splats) {
            if (splat) splat->gameObject()->SetActive(false);
        }
    }
    co_await WaitForSeconds{0.15f};

    GameObject* carved = _CurrentLevelInfo ? _CurrentLevelInfo->_CarvedPiece.get() : nullptr;
    if (carved != nullptr) {
        Transform* piece = carved->transform();
        const Vector3 at = piece->position();
        const float drop = carvedPieceDefY - at.y;
        piece->SetPosition(Vector3(at.x, carvedPieceDefY, at.z));
        if (filled != nullptr) filled->SetPosition(filled->position() + Vector3(0.0f, drop, 0.0f));
    }
    if (_Deformer) _Deformer->gameObject()->SetActive(false);
    if (_CleanerController) _CleanerController->gameObject()->SetActive(false);
    // The target picture goes with the tools: the piece itself is shown now.
    if (_UIManager) SetActiveIfAlive(_UIManager->_TargetImg, false);
    if (_CurrentLevelInfo) SetActiveIfAlive(_CurrentLevelInfo->_CompleteProduct, false);
    CameraController* camera = CameraController::Instance.get();
    if (camera != nullptr) camera->AnimateForMold();
    co_await WaitForSeconds{0.15f};

    if (filled != nullptr) Tweens::MoveY(filled, kPieceLiftedHeight, kLiftSeconds);
    co_await WaitForSeconds{kLiftSeconds};
    Quaternion turned = filled != nullptr ? filled->localRotation() : Quaternion::identity();
    if (filled != nullptr) turned = HalfFlip(filled, turned, kHalfFlipSeconds);
    co_await WaitForSeconds{kHalfFlipSeconds};
    if (filled != nullptr) HalfFlip(filled, turned, kHalfFlipSeconds);
    co_await WaitForSeconds{0.3f};
    if (camera != nullptr) {
        Tweens::Rotate(camera->transform(), camera->_RotForFinalPieceTransform, kCameraSeconds);
        Tweens::Move(camera->transform(), camera->_PosForFinalPieceTransform, kCameraSeconds);
    }
    co_await WaitForSeconds{0.3f};
    if (carved != nullptr) carved->SetActive(false);
    co_await WaitForSeconds{0.25f};
    if (filled != nullptr) {
        Tweens::Scale(filled, filled->localScale() * kShrinkFactor, kShrinkSeconds);
    }
    SetActiveIfAlive(_LevelFinishParticles, true);
    co_await WaitForSeconds{0.75f};
    GameCompleted(true);
}

Routine GameManager::ShowMatch() {
    result_ = MatchScoring::Score(AreaCounts());
    if (_UIManager) {
        // The card shows the piece as it stands presented, before the card
        // itself covers it.
        if (_UIManager->_PiecePicture && _CurrentLevelInfo) {
            _UIManager->_PiecePicture->Take(_CurrentLevelInfo->_FilledPiece.get());
        }
        _UIManager->ShowMatch(result_);
    }
    co_await WaitForSeconds{0.75f};
    const SoundManager* sound = SoundManager::Instance.get();
    if (sound != nullptr && sound->_SFXVolume == 1 && sound->_AudioEffectsSource &&
        sound->_Applause) {
        sound->_AudioEffectsSource->volume = kApplauseVolume;
        sound->_AudioEffectsSource->PlayOneShot(sound->_Applause);
    }
    SetActiveIfAlive(_MatchingParticles, true);
    co_await WaitForSeconds{0.3f};
    if (_UIManager) {
        const int stars = StoreBestStars();
        co_await _UIManager->StartCoroutine(_UIManager->GiveStars(stars));
    }
}

int GameManager::StoreBestStars() {
    const int stars = MatchScoring::Stars(result_.ratio);
    const LevelManager* catalogue = LevelManager::Instance.get();
    if (catalogue == nullptr) return stars;
    SavedData* record = SavedProgress("Keeping the best stars");
    if (record != nullptr &&
        MatchScoring::KeepBestStars(*record, catalogue->_CurrentLevel, stars)) {
        SaveProgress();
    }
    return stars;
}

std::vector<MatchScoring::AreaCount> GameManager::AreaCounts() const {
    std::vector<MatchScoring::AreaCount> counts;
    for (const Ref<AreaInfo>& area : _Areas) {
        // An area that is gone counts nothing.
        if (!area) continue;
        counts.push_back({static_cast<int>(area->_CorrectBallsInArea.size()), area->_BallCapacity});
    }
    return counts;
}

void GameManager::ShowCustomDesign() {
    if (_UIManager) _UIManager->ShowCustomDesign();
}

void GameManager::ShowProductInShop() {
    RequestInterstitialIfDue();
    if (_UIManager) {
        // Continue pressed before the stars came keeps the level's result
        // all the same; after them the stars are kept already. A free
        // design has no score to keep.
        if (!_CreatingCustomDesign && !_UIManager->starsGiven()) StoreBestStars();
        DisableAllChilds(_UIManager->transform());
        // The result cards lie over the whole screen beside the display's
        // own items; the flight must be seen.
        SetActiveIfAlive(_UIManager->_MatchingPanel, false);
        SetActiveIfAlive(_UIManager->_CustomDesignCompletedPanel, false);
    }
    StopAllCoroutines();
    StartCoroutine(ProductInShopAnim());
    SetActiveIfAlive(_MatchingParticles, false);
}

void GameManager::WakeGallery() {
    if (!_ArtWorkSectionParent) return;
    for (GalleryPiece* piece : _ArtWorkSectionParent->GetComponentsInChildren<GalleryPiece>()) {
        piece->ShowOnWall();
    }
}

Routine GameManager::ProductInShopAnim() {
    // The flight to the wall starts after the magnet has come: time enough
    // for the wall's pieces to wake one a frame.
    WakeGallery();
    if (_CurrentLevelInfo) {
        if (auto* animator = _CurrentLevelInfo->gameObject()->GetComponent<Animator>()) {
            animator->SetEnabled(false);
        }
    }
    Transform* product = _CurrentLevelInfo ? _CurrentLevelInfo->_FilledPiece.get() : nullptr;
    const AnimationValuesScript* values = _AnimValues.get();
    const float attachTime = values != nullptr ? values->_StartAttachTime : 0.0f;
    const float magnetTime = values != nullptr ? values->_MagnetAttachTime : 0.0f;
    auto magnetPose = [product, values, attachTime] {
        if (product == nullptr || values == nullptr) return;
        if (!AnimationValuesScript::IsZero(values->_ProdcutPosOnAttachingMagnet)) {
            Tweens::Move(product, values->_ProdcutPosOnAttachingMagnet, attachTime);
        }
        if (!AnimationValuesScript::IsZero(values->_ProdcutRotOnAttachingMagnet)) {
            Tweens::Rotate(product, values->_ProdcutRotOnAttachingMagnet, attachTime);
        }
    };
    magnetPose();
    co_await WaitForSeconds{attachTime};

    if (_MagnetPrefab && product != nullptr) {
        GameObject* copy = Object::Instantiate(
            _MagnetPrefab->gameObject(), _MagnetPrefab->position(), _MagnetPrefab->rotation());
        copy->SetActive(true);
        magnet = copy->transform();
        magnet->SetParent(product);
        if (values != nullptr && !AnimationValuesScript::IsZero(values->_MagnetAttachPos)) {
            Tweens::LocalMove(magnet.get(), kMagnetUnderProduct, magnetTime);
        }
        if (values != nullptr && !AnimationValuesScript::IsZero(values->_MagnetAttachRot)) {
            Tweens::Rotate(magnet.get(), values->_MagnetAttachRot, magnetTime);
        }
    }
    co_await WaitForSeconds{magnetTime};
    magnetPose();
    co_await WaitForSeconds{attachTime};

    CameraController* camera = CameraController::Instance.get();
    const float flightTime = camera != nullptr ? camera->_FinalAnimTime : 0.0f;
    if (product != nullptr && _CurrentArtRef) {
        Tweens::Move(product, _CurrentArtRef->position(), flightTime);
        Tweens::Rotate(product, _CurrentArtRef->eulerAngles(), flightTime);
        Tweens::Scale(product, _CurrentArtRef->localScale(), flightTime);
    }
    if (camera != nullptr) {
        // The piece keeps its size on screen as the view turns flat; the
        // view then grows to the gallery's.
        if (product != nullptr) camera->MatchOrthographicSize(product->position());
        camera->ChangeProjection(true);
        camera->FinalAnim();
        const float x = _CurrentArtRef ? _CurrentArtRef->position().x : camera->_FinalPos.x;
        camera->FinalFridgeShow(
            Vector3(camera->GalleryViewX(x), camera->_FinalPos.y, camera->_FinalPos.z));
    }
    co_await WaitForSeconds{0.9f * flightTime};
    SetActiveIfAlive(_ShopParticles, false);
    co_await WaitForSeconds{0.5f};
    // The piece has landed: the player looks at it on the wall until a tap
    // (or the moment's own wait) goes on. A free design has no stars.
    GalleryMoment* moment = _UIManager ? _UIManager->_GalleryMoment.get() : nullptr;
    if (moment != nullptr) {
        const Ref<GalleryMoment> shown(moment);
        moment->Show(_CurrentArtRef.get(),
                     _CreatingCustomDesign ? 0 : MatchScoring::Stars(result_.ratio));
        while (shown && !shown->over()) co_await NextFrame{};
        if (shown) shown->gameObject()->SetActive(false);
    }
    AdvanceLevel();
    if (isBonusLevel) {
        ShowBonusScreen();
    } else {
        GoToNextLevel();
    }
}

void GameManager::DisableAllChilds(Transform* parent) {
    if (parent == nullptr) return;
    for (int i = 0; i < parent->childCount(); ++i)
        parent->GetChild(i)->gameObject()->SetActive(false);
}

}  // namespace game
