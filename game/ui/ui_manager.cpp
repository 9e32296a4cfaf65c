#include "game/ui/ui_manager.h"

#include <algorithm>

#include "engine/app/player_prefs.h"
#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"
#include "engine/math/mathf.h"
#include "engine/math/vector3.h"
#include "engine/ui/image.h"
#include "game/balls/ball_helper.h"
#include "game/level_flow/game_manager.h"
#include "game/persistence/data_strings.h"
#include "game/ui/user_appreciation.h"

using namespace engine;

void UIManager::AnimateCoinInGP(Vector3 /*position*/) {
    PlayerPrefs::SetInt(DataStrings::_Money, PlayerPrefs::GetInt(DataStrings::_Money) + 1);
}

void UIManager::UpdateBallFill(float fillPercent) {
    if (_BallFillImg) _BallFillImg->fillAmount = fillPercent;
}

void UIManager::ClearStageProgress() {
    _Melt = false;
    _Clean = false;
    ballsToClean = 0.0f;
    ballsCleaned = 0.0f;
    SetActiveIfAlive(_CleanBtn, false);
    SetActiveIfAlive(_FinishBtn, false);
    if (_BallFillImg) _BallFillImg->fillAmount = 0.0f;
}

void UIManager::MoveToMeltProcess() {
    ClearStageProgress();
    const GameManager* controller = GameManager::Instance.get();
    totalMeltVal = controller ? static_cast<float>(controller->_BallHelperList.size()) : 0.0f;
    _Melt = true;
}

void UIManager::MoveToCleanProcess() {
    ClearStageProgress();
    _Clean = true;
    const GameManager* controller = GameManager::Instance.get();
    ballsToClean = controller ? static_cast<float>(controller->_BallHelperList.size()) : 0.0f;
    ballsCleaned = 0.0f;
}

void UIManager::FinishedBtnClicked() { ClearStageProgress(); }

void UIManager::OnLevelReset() {
    ClearStageProgress();
    progressPercent = 0.0f;
    currentMeltVal = 0.0f;
    totalMeltVal = 0.0f;
}

void UIManager::Update() {
    if (_Melt) {
        UpdateMelt();
    } else if (_Clean) {
        UpdateClean();
    }
}

void UIManager::UpdateMelt() {
    const GameManager* controller = GameManager::Instance.get();
    if (controller == nullptr) return;
    currentMeltVal = 0.0f;
    for (const Ref<BallHelper>& ball : controller->_BallHelperList) {
        if (!ball) continue;
        currentMeltVal += ball->_SunkPercentage >= kMeltedShare ? 1.0f : ball->_SunkPercentage;
    }
    // With no balls the ratio is undefined: the bar stays empty and the
    // button waits.
    const float ratio = totalMeltVal > 0.0f ? currentMeltVal / totalMeltVal : 0.0f;
    ShowStageProgress(ratio, kCleanBtnShare, _CleanBtn);
    if (UserAppreciation::Instance) {
        UserAppreciation::ShowPraise(UserAppreciation::Instance->_MeltingParticles, ratio);
    }
}

void UIManager::UpdateClean() {
    const float ratio = ballsToClean > 0.0f ? ballsCleaned / ballsToClean : 0.0f;
    ShowStageProgress(ratio, kFinishBtnShare, _FinishBtn);
    if (UserAppreciation::Instance) {
        UserAppreciation::ShowPraise(UserAppreciation::Instance->_CleaningParticles, ratio);
    }
}

void UIManager::ShowStageProgress(float ratio, float share, const Ref<GameObject>& button) {
    progressPercent = Mathf::Clamp01(ratio);
    if (_BallFillImg) _BallFillImg->fillAmount = progressPercent;
    if (ratio >= share && button && !button->activeSelf()) button->SetActive(true);
}
