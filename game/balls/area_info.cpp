#include "game/balls/area_info.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "game/balls/ball_helper.h"
#include "game/balls/helper_script.h"
#include "game/feedback/sound_manager.h"
#include "game/feedback/user_appreciation.h"

using namespace engine;

namespace game {

namespace {

bool Gone(const Ref<Transform>& ball) { return !ball || !ball->gameObject()->activeInHierarchy(); }

void DropGone(std::vector<Ref<Transform>>& balls) { std::erase_if(balls, Gone); }

bool Listed(const std::vector<Ref<Transform>>& balls, const Transform* ball) {
    return std::any_of(balls.begin(), balls.end(),
                       [ball](const Ref<Transform>& listed) { return listed.get() == ball; });
}

bool Remove(std::vector<Ref<Transform>>& balls, const Transform* ball) {
    const auto found =
        std::find_if(balls.begin(), balls.end(),
                     [ball](const Ref<Transform>& listed) { return listed.get() == ball; });
    if (found == balls.end()) return false;
    balls.erase(found);
    return true;
}

bool Frozen(const Rigidbody& body) {
    return body.isKinematic() || body.constraints() == RigidbodyConstraints::FreezeAll;
}

}  // namespace

void AreaInfo::Start() { Initialize(); }

void AreaInfo::Initialize(float share, bool isFreePlay) {
    completionShare = share;
    freePlay = isFreePlay;
    Initialize();
}

void AreaInfo::Initialize() {
    _BallsInArea.clear();
    _CorrectBallsInArea.clear();
    _BallCount = 0;
    _IsCompleted = false;
    _AppreciationParticles.clear();
    if (UserAppreciation::Instance) {
        _AppreciationParticles = UserAppreciation::Instance->_AreaCompletionParticles;
    }
    std::stable_sort(_AppreciationParticles.begin(), _AppreciationParticles.end(),
                     [](const AppreciationReq& a, const AppreciationReq& b) {
                         return a._CompletePercentage < b._CompletePercentage;
                     });
}

void AreaInfo::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag("Ball")) return;
    DropGone(_BallsInArea);
    // The ball's own collider, or its detection collider just below it.
    Transform* ball = other->transform();
    BallHelper* helper = other->gameObject()->GetComponent<BallHelper>();
    if (helper == nullptr) {
        helper = other->gameObject()->GetComponentInParent<BallHelper>(true);
        if (helper == nullptr || ball->parent() == nullptr) return;
        ball = ball->parent();
    }
    if (helper->_DroppedArea || Listed(_BallsInArea, ball)) return;
    CountBall(ball, *helper, *other);
}

void AreaInfo::CountBall(Transform* ball, BallHelper& helper, Collider& entering) {
    if (_IsCompleted) {
        if (static_cast<int>(_BallsInArea.size()) == _BallCapacity) {
            OnBallRejected.Invoke(this, ball);
            return;
        }
        _IsCompleted = false;
    }
    WakeUpFrozenBalls();
    if (_BallsInArea.empty()) _BallColorInArea = helper.BallColor();
    const bool correct = CheckColour(ball, helper);
    _BallCount = static_cast<int>(_BallsInArea.size()) + 1;
    if (static_cast<float>(_BallCount) / static_cast<float>(_BallCapacity) > completionShare) {
        OnFilled.Invoke(this);
    }
    AcceptBall(ball, helper, entering);
    OnBallCounted.Invoke(this, correct);
}

void AreaInfo::WakeUpFrozenBalls() {
    _Frozen = false;
    for (const Ref<Transform>& ball : _BallsInArea) {
        const Rigidbody* body = ball ? ball->gameObject()->GetComponent<Rigidbody>() : nullptr;
        if (body != nullptr && Frozen(*body)) {
            _Frozen = true;
            break;
        }
    }
    if (_Frozen) DisableKinematics();
}

bool AreaInfo::CheckColour(Transform* ball, const BallHelper& helper) {
    if (!HelperScript::ColorMatchs(helper.BallColor(), _AreaColorCode)) return false;
    _CorrectBallsInArea.emplace_back(ball);
    return true;
}

// The ball that completes the area lands without sound or vibration, and
// keeps the constraints it has.
void AreaInfo::AcceptBall(Transform* ball, BallHelper& helper, Collider& entering) {
    if (_BallCount < _BallCapacity) {
        if (SoundManager::Instance) SoundManager::Instance->Vibrate(HapticType::HeavyImpact);
        if (SoundManager::Instance) SoundManager::Instance->PlayBallSound();
        _BallsInArea.emplace_back(ball);
        helper.BallIsInArea(this);
        Rigidbody* body = entering.gameObject()->GetComponent<Rigidbody>();
        if (body != nullptr && body->constraints() != RigidbodyConstraints::FreezeAll) {
            body->SetConstraints(RigidbodyConstraints::FreezePositionY);
        }
        return;
    }
    _IsCompleted = true;
    _BallsInArea.emplace_back(ball);
    helper.BallIsInArea(this);
}

void AreaInfo::ReleaseCompletionEffect(bool isLastArea) {
    if (_AppreciationParticles.empty() || _BallCapacity <= 0 || isLastArea) return;
    const std::size_t filled = freePlay ? _BallsInArea.size() : _CorrectBallsInArea.size();
    const float fraction = static_cast<float>(filled) / static_cast<float>(_BallCapacity);
    UserAppreciation::ShowPraise(_AppreciationParticles, fraction);
}

void AreaInfo::DisableKinematics() {
    for (const Ref<Transform>& ball : _BallsInArea) {
        if (!ball) continue;
        if (auto* body = ball->gameObject()->GetComponent<Rigidbody>()) body->SetIsKinematic(false);
    }
}

void AreaInfo::DisableRigidbodies() {
    for (const Ref<Transform>& ball : _BallsInArea) {
        if (!ball) continue;
        if (auto* body = ball->gameObject()->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    }
}

bool AreaInfo::RemoveBall(Transform* ball) {
    if (ball == nullptr) return false;
    const bool counted = Remove(_BallsInArea, ball);
    Remove(_CorrectBallsInArea, ball);
    return counted;
}

void AreaInfo::RemoveDisabledBalls() {
    DropGone(_BallsInArea);
    _BallCount = static_cast<int>(_BallsInArea.size());
}

void AreaInfo::OnLevelReset(bool destroyBalls) {
    if (destroyBalls) {
        // Hidden ones too: the finish hides the balls with their parent, and
        // showing the parent again must not bring them back.
        for (const Ref<Transform>& ball : _BallsInArea) {
            if (ball) Destroy(ball->gameObject());
        }
    } else {
        DropGone(_BallsInArea);
        DropGone(_CorrectBallsInArea);
        // Each list is copied first: handing a ball back may change the lists.
        for (const std::vector<Ref<Transform>>& list :
             {std::vector<Ref<Transform>>(_BallsInArea),
              std::vector<Ref<Transform>>(_CorrectBallsInArea)}) {
            for (const Ref<Transform>& ball : list) {
                if (!Gone(ball)) OnBallHandedBack.Invoke(ball.get());
            }
        }
    }
    // A fresh count, with the celebrations to earn again.
    Initialize();
}

}  // namespace game
