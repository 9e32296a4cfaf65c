#include "game/ui/ui_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/player_prefs.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/sound_manager.h"
#include "game/monetisation/ad_manager_kestrel.h"
#include "game/persistence/data_strings.h"
#include "game/util/despawn_to_pool.h"
#include "services/pool/pool_registry.h"
#include "services/pool/spawn_pool.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

namespace {

constexpr float kResultRevealSeconds = 1.0f;
constexpr float kStarSeconds = 0.3f;
constexpr float kMoneyStepSeconds = 0.1f;
constexpr int kMoneySteps = 10;
constexpr int kBurstCoins = 20;
constexpr float kBurstSeconds = 0.2f;
constexpr float kBurstSettleSeconds = 0.22f;
constexpr float kBurstMinRadius = 50.0f;
constexpr float kBurstMaxRadius = 100.0f;
constexpr float kCoinGapSeconds = 0.03f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.25f;

void LightHaptic() {
    if (SoundManager::Instance) SoundManager::Instance->PlayVibration(HapticType::LightImpact);
}

}  // namespace

void UIManager::Start() {
    if (!_PrefabSelectionPanel) return;
    _PrefabSelectionOGPos = _PrefabSelectionPanel->anchoredPosition();
    prefabSelectionOGSize_ = _PrefabSelectionPanel->sizeDelta();
}

void UIManager::OnLevelStarted(bool payingCoins, std::shared_ptr<Sprite> bonusPicture) {
    SetActiveIfAlive(_StartUIItems, true);
    if (_CoinsTxt) {
        if (Transform* counter = _CoinsTxt->transform()->parent()) {
            counter->gameObject()->SetActive(payingCoins);
        }
    }
    ShowCoins(PlayerPrefs::GetInt(DataStrings::_Money));
    if (bonusPicture && _BonusRevealImg) {
        _BonusRevealImg->sprite = bonusPicture;
        if (Transform* frame = _BonusRevealImg->transform()->parent()) {
            if (auto* veiled = frame->gameObject()->GetComponent<Image>()) {
                veiled->sprite = bonusPicture;
            }
        }
    }
}

void UIManager::ShowCustomDesign() { SetActiveIfAlive(_CustomDesignCompletedPanel, true); }

void UIManager::AnimateCoinInGP(Vector3 position) {
    // The counter rises as the coin sets off, hidden or not, and the coin is
    // stored at once so quitting mid-flight loses nothing.
    FlyCoin(position);
    const int coins = ShownCoins() + 1;
    ShowCoins(coins);
    PlayerPrefs::SetInt(DataStrings::_Money, coins);
    LightHaptic();
}

// ---- Result panel, coin counter and level skip ----

void UIManager::ShowMatch(const MatchScoring::Match& match) {
    _BallsThrownThisLevel = match.correctBalls;
    _TotalBallsToThrow = match.capacity;
    _CompletionPercentage = match.ratio;
    starsGiven_ = false;
    if (_MatchFillImg) _MatchFillImg->fillAmount = 0.0f;
    if (_MatchFillPercentage) _MatchFillPercentage->text.clear();
    SetActiveIfAlive(_MatchingPanel, true);
    const int face = MatchScoring::FaceIndex(match.ratio);
    if (_EmojiImg && static_cast<std::size_t>(face) < _EmojiFaces.size()) {
        _EmojiImg->sprite = _EmojiFaces[static_cast<std::size_t>(face)];
    }
    if (_MatchFillIndicator) {
        Tweens::AnchorPosX(_MatchFillIndicator.get(), _IndicatorRange.LerpUnclamped(match.ratio),
                           kResultRevealSeconds);
    }
    if (_MatchFillImg) Tweens::FillAmount(_MatchFillImg.get(), match.ratio, kResultRevealSeconds);
    Tweens::Float(percent, match.ratio * 100.0f, kResultRevealSeconds, [this](float value) {
        percent = value;
        UpdatePercentageText();
    }).SetTarget(this);
}

Routine UIManager::GiveStars(int stars) {
    const int card = resultsCleared_;
    SetActiveIfAlive(_StarSystem, true);
    const int shown = std::min(stars, static_cast<int>(_Stars.size()));
    for (int i = 0; i < shown; ++i) {
        const Ref<Transform>& star = _Stars[static_cast<std::size_t>(i)];
        if (star) {
            star->gameObject()->SetActive(true);
            Tweens::Scale(star.get(), Vector3::one(), kStarSeconds).SetEase(Ease::OutCubic);
            PlayStarSound();
        }
        co_await WaitForSeconds{kStarSeconds};
        if (card != resultsCleared_) co_return;
    }
    starsGiven_ = true;
}

void UIManager::UpdatePercentageText() {
    if (_MatchFillPercentage) _MatchFillPercentage->text = MatchScoring::PercentageText(percent);
}

Routine UIManager::AnimateMoneyIncrease(int extraMoney) {
    int current = ShownCoins();
    int step = extraMoney / kMoneySteps;
    if (step == 0) {
        ShowCoins(current + extraMoney);
        co_return;
    }
    step = std::max(step, 1);
    int remaining = extraMoney;
    while (true) {
        ShowCoins(current);
        if (remaining <= 0) break;
        LightHaptic();
        const int add = std::min(step, remaining);
        current += add;
        remaining -= add;
        co_await WaitForSeconds{kMoneyStepSeconds};
    }
}

void UIManager::UpdateCoins(int money) {
    ShowCoins(money);
    PlayerPrefs::SetInt(DataStrings::_Money, money);
}

void UIManager::SkipLevel() {
    const Ref<UIManager> self(this);
    auto fail = [self] {
        if (self) self->OnRewardedAdFailToLoad();
    };
    ADManagerKestrel* ads = ADManagerKestrel::Instance.get();
    if (ads == nullptr) {
        fail();
        return;
    }
    ads->ShowRewardedAd(
        [self] {
            if (self) self->OnSkipPaid.Invoke();
        },
        fail);
}

void UIManager::OnRewardedAdFailToLoad() {
    if (_AdFailShowIE) StopCoroutine(_AdFailShowIE);
    _AdFailShowIE = StartCoroutine(AdFailShow());
}

Routine UIManager::AdFailShow() {
    for (const Ref<GameObject>& item : _AdFailToShowPanel) SetActiveIfAlive(item, true);
    co_await WaitForSeconds{_AdFailPanelTime};
    for (const Ref<GameObject>& item : _AdFailToShowPanel) SetActiveIfAlive(item, false);
    _AdFailShowIE = {};
}

void UIManager::FlyCoin(Vector3 position) const {
    SpawnPool* pool = PoolRegistry::Find(_UIPool);
    const Camera* camera = Camera::main();
    if (pool == nullptr || !_CoinAnimObj || !_CoinsImg || camera == nullptr) return;
    Transform* coin = pool->Spawn(_CoinAnimObj.get());
    if (coin == nullptr) return;
    // The interface's world is the screen: the coin sets off where the
    // picked-up coin is seen.
    const Vector3 seen = camera->WorldToScreenPoint(position);
    Tweens::Kill(coin);
    coin->SetLocalRotation(Quaternion::identity());
    coin->SetPosition(Vector3(seen.x, seen.y, 0.0f));
    coin->gameObject()->SetActive(true);
    Tweens::Move(coin, _CoinsImg->position(), _CoinAnimateTime);
    auto* despawn = coin->gameObject()->GetComponent<DespawnToPool>();
    if (despawn == nullptr) despawn = coin->gameObject()->AddComponent<DespawnToPool>();
    despawn->_Time = 1.1f * _CoinAnimateTime;
    despawn->_PoolName = _UIPool;
    despawn->Initialize();
}

int UIManager::ShownCoins() const {
    if (!_CoinsTxt) return 0;
    const std::string& text = _CoinsTxt->text;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

void UIManager::ShowCoins(int coins) const {
    if (_CoinsTxt) _CoinsTxt->text = std::to_string(coins);
}

void UIManager::ResetResult() {
    ++resultsCleared_;
    // The card's count-up and slides stop where they are.
    Tweens::Kill(this);
    if (_MatchFillImg) Tweens::Kill(_MatchFillImg.get());
    if (_MatchFillIndicator) Tweens::Kill(_MatchFillIndicator.get());
    percent = 0.0f;
    starsGiven_ = false;
    SetActiveIfAlive(_MatchingPanel, false);
    // A replay in the same scene earns its stars again from none.
    for (const Ref<Transform>& star : _Stars) {
        if (!star) continue;
        Tweens::Kill(star.get());
        star->SetLocalScale(Vector3::zero());
        star->gameObject()->SetActive(false);
    }
    if (_MatchFillImg) _MatchFillImg->fillAmount = 0.0f;
    if (_MatchFillPercentage) _MatchFillPercentage->text = "0%";
}

void UIManager::PlayStarSound() const {
    const SoundManager* sound = SoundManager::Instance.get();
    if (sound == nullptr || sound->_SFXVolume != 1 || !sound->_AudioEffectsSource ||
        !sound->_CoinCollect) {
        return;
    }
    sound->_AudioEffectsSource->PlayOneShot(sound->_CoinCollect);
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

void UIManager::MoveToMeltProcess(float balls) {
    ClearStageProgress();
    totalMeltVal = balls;
    _Melt = true;
}

void UIManager::MoveToCleanProcess(float balls) {
    ClearStageProgress();
    _Clean = true;
    ballsToClean = balls;
}

void UIManager::ShowMeltProgress(float melted, float share) {
    currentMeltVal = melted;
    ShowOnBar(share);
}

void UIManager::ShowCleanProgress(float cleaned, float share) {
    ballsCleaned = cleaned;
    ShowOnBar(share);
}

void UIManager::ShowOnBar(float share) {
    progressPercent = share;
    if (_BallFillImg) _BallFillImg->fillAmount = share;
}

void UIManager::ShowCleanBtn() {
    if (_CleanBtn && !_CleanBtn->activeSelf()) _CleanBtn->SetActive(true);
}

void UIManager::ShowFinishBtn() {
    if (_FinishBtn && !_FinishBtn->activeSelf()) _FinishBtn->SetActive(true);
}

void UIManager::FinishedBtnClicked() { ClearStageProgress(); }

void UIManager::OnLevelReset() {
    ClearStageProgress();
    progressPercent = 0.0f;
    currentMeltVal = 0.0f;
    totalMeltVal = 0.0f;
    ResetResult();
    if (_ShapeBtn) _ShapeBtn->onClick.Invoke();
    PutBackFillItemPanel();
}

void UIManager::PutBackFillItemPanel() const {
    if (!_PrefabSelectionPanel) return;
    _PrefabSelectionPanel->SetSizeDelta(prefabSelectionOGSize_);
    _PrefabSelectionPanel->SetAnchoredPosition(_PrefabSelectionOGPos);
}

// ---- Level start items and the bonus reveal ----

Routine UIManager::ShowBonusReveal(float share, float step) {
    if (_BonusRevealImg) _BonusRevealImg->fillAmount = share - step;
    SetActiveIfAlive(_BonusContinueBtn, false);
    SetActiveIfAlive(_BonusPanel, true);
    co_await WaitForEndOfFrame{};
    if (_BonusRevealImg) Tweens::FillAmount(_BonusRevealImg.get(), share, _BonusRevealTime);
    co_await WaitForSeconds{_BonusRevealTime};
    Transform* frame = _BonusRevealImg ? _BonusRevealImg->transform()->parent() : nullptr;
    if (share >= 1.0f && frame != nullptr) {
        // The whole picture is won: it beats until the player goes on.
        Tweens::Scale(frame, frame->localScale() * kPulseScale, kPulseSeconds)
            .SetLoops(-1, LoopType::Yoyo);
    }
    SetActiveIfAlive(_BonusContinueBtn, true);
}

Routine UIManager::AnimateCoins(Vector3 startPos, Vector3 targetPos) {
    co_await NextFrame{};
    SpawnPool* pool = PoolRegistry::Find(_UIPool);
    if (pool == nullptr || !_CoinAnimObj) co_return;
    std::vector<Ref<Transform>> coins;
    for (int i = 0; i < kBurstCoins; ++i) {
        Transform* coin = pool->Spawn(_CoinAnimObj.get());
        if (coin == nullptr) continue;
        Tweens::Kill(coin);
        coin->gameObject()->SetActive(true);
        coin->SetPosition(startPos);
        const Vector3 centre = ScreenRectCentre(*coin);
        const float angle =
            static_cast<float>(i) * 2.0f * Mathf::PI / static_cast<float>(kBurstCoins);
        const float radius = Random::Range(kBurstMinRadius, kBurstMaxRadius);
        Tweens::Move(
            coin,
            Vector3(centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius, 0.0f),
            kBurstSeconds);
        auto* despawn = coin->gameObject()->GetComponent<DespawnToPool>();
        if (despawn == nullptr) despawn = coin->gameObject()->AddComponent<DespawnToPool>();
        despawn->_Time = _CoinAnimateTime + 1.0f;
        despawn->_PoolName = _UIPool;
        despawn->Initialize();
        coins.emplace_back(coin);
    }
    co_await WaitForSeconds{kBurstSettleSeconds};
    for (const Ref<Transform>& coin : coins) {
        // A coin sent back early (the scene moving on) is left alone.
        if (!coin) continue;
        Tweens::Kill(coin.get());
        coin->gameObject()->SetActive(true);
        coin->SetPosition(startPos);
        Tweens::Move(coin.get(), targetPos, _CoinAnimateTime);
        co_await WaitForSeconds{kCoinGapSeconds};
        PlayCoinCollect();
    }
}

void UIManager::PlayCoinCollect() const {
    if (SoundManager::Instance) SoundManager::Instance->PlayCoinCollect();
}

Vector3 UIManager::ScreenRectCentre(const Transform& element) {
    const auto* rect = dynamic_cast<const RectTransform*>(&element);
    const Vector3 at = element.position();
    if (rect == nullptr) return at;
    const Vector3 scale = element.lossyScale();
    const Vector2 size(rect->rect().width * scale.x, rect->rect().height * scale.y);
    const Vector2 pivot = rect->pivot();
    return Vector3(at.x + (0.5f - pivot.x) * size.x, at.y + (0.5f - pivot.y) * size.y, 0.0f);
}

}  // namespace game
