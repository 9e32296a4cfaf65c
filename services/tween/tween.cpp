#include "services/tween/tween.h"

#include <algorithm>
#include <utility>

#include "engine/core/debug.h"

using namespace engine;

bool Tween::IsActive() const { return node_ && node_->active(); }

bool Tween::IsPlaying() const { return IsActive() && node_->playing(); }

bool Tween::IsComplete() const { return node_ && node_->completed(); }

float Tween::Elapsed(bool includeLoops) const {
    if (!node_) return 0.0f;
    const double position = node_->position();
    if (includeLoops || node_->duration <= 0.0f) return static_cast<float>(position);
    const double loops = static_cast<double>(node_->CompletedLoops());
    return static_cast<float>(position - loops * node_->duration);
}

float Tween::Duration(bool includeLoops) const {
    if (!node_) return 0.0f;
    return includeLoops ? static_cast<float>(node_->fullDuration()) : node_->duration;
}

int Tween::CompletedLoops() const { return node_ ? node_->CompletedLoops() : 0; }

Object* Tween::target() const { return node_ ? node_->target.get() : nullptr; }

std::string Tween::id() const { return node_ ? node_->id : std::string(); }

TweenNode* Tween::Settable() const {
    if (!IsActive()) return nullptr;
    if (node_->nested()) {
        Debug::LogWarning("A tween inside a sequence keeps the settings it went in with");
        return nullptr;
    }
    return node_.get();
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenNode* node = Settable()) node->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenNode* node = Settable()) node->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenNode* node = Settable()) {
        node->loops = count < 0 ? -1 : std::max(count, 1);
        node->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (TweenNode* node = Settable()) node->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenNode* node = Settable()) node->relative = relative;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (TweenNode* node = Settable()) {
        node->target = target;
        node->hasTarget = target != nullptr;
    }
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (TweenNode* node = Settable()) node->id = std::move(id);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (IsActive()) node_->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (IsActive()) node_->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (IsActive()) node_->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (IsActive()) node_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (IsActive()) node_->onKill = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (TweenNode* node = Settable()) node->SetPlaying(false);
}

void Tween::Play() {
    if (TweenNode* node = Settable()) node->SetPlaying(true);
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (node_->nested()) {
        Debug::LogWarning("A tween inside a sequence ends with its sequence");
        return;
    }
    if (complete) {
        node_->KillCompleting();
    } else {
        node_->Kill();
    }
}

void Tween::Complete() {
    if (IsActive()) node_->Complete();
}
