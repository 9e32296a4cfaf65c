#include "engine/render/animator.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/animation_driver.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

// A frame longer than this many whole loops is cut short rather than firing
// every event thousands of times.
constexpr int kMaxLoopsPerFrame = 64;

Vector3 ToVector3(Vector4 v) { return {v.x, v.y, v.z}; }

}  // namespace

void Animator::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return;
    std::erase_if(clips_, [&](const auto& existing) { return existing->name == clip->name; });
    clips_.push_back(std::move(clip));
}

AnimationClip* Animator::GetClip(const std::string& name) const {
    for (const auto& clip : clips_) {
        if (clip->name == name) return clip.get();
    }
    return nullptr;
}

bool Animator::Play(const std::string& name) {
    const auto found = std::find_if(clips_.begin(), clips_.end(),
                                    [&](const auto& clip) { return clip->name == name; });
    if (found == clips_.end()) {
        Debug::LogError("Animator: no clip named '" + name + "'", gameObject());
        return false;
    }
    current_ = *found;
    time_ = 0.0f;
    firedUpTo_ = -1.0f;
    playing_ = true;
    ++playCount_;
    ApplyPose(*current_, 0.0f);
    return true;
}

void Animator::Stop() { playing_ = false; }

bool Animator::IsPlaying(const std::string& name) const {
    return playing_ && current_ && current_->name == name;
}

std::string Animator::currentClip() const { return current_ ? current_->name : std::string(); }

void Animator::Advance(float dt) {
    if (!playing_ || !current_) return;
    // Held here so that a callback playing another clip cannot free this one.
    const std::shared_ptr<AnimationClip> clip = current_;
    const float length = clip->length();
    float time = time_ + dt * std::max(0.0f, speed);
    if (clip->loop && length > 0.0f) {
        for (int loops = 0; time >= length; ++loops) {
            if (!FireEvents(*clip, firedUpTo_, length)) return;
            time = loops < kMaxLoopsPerFrame ? time - length : 0.0f;
            firedUpTo_ = -1.0f;
        }
        time_ = time;
        ApplyPose(*clip, time_);
        FireEvents(*clip, firedUpTo_, time_);
        return;
    }
    const bool finished = time >= length;
    time_ = std::min(time, length);
    ApplyPose(*clip, time_);
    if (!FireEvents(*clip, firedUpTo_, time_)) return;
    if (finished) playing_ = false;
}

bool Animator::FireEvents(const AnimationClip& clip, float from, float to) {
    const std::uint64_t play = playCount_;
    for (const AnimationClip::Event& event : clip.events()) {
        if (event.time <= from || event.time > to) continue;
        firedUpTo_ = event.time;
        if (event.callback) event.callback();
        if (playCount_ != play || !playing_) return false;
    }
    firedUpTo_ = to;
    return true;
}

void Animator::ApplyPose(const AnimationClip& clip, float time) {
    for (const AnimationClip::Curve& curve : clip.curves()) ApplyCurve(curve, time);
}

void Animator::ApplyCurve(const AnimationClip::Curve& curve, float time) {
    Transform* target = curve.path.empty() ? transform() : transform()->Find(curve.path);
    if (!target) return;
    const Vector4 value = AnimationClip::Sample(curve, time);
    switch (curve.property) {
        case AnimationClip::Property::LocalPosition:
            target->SetLocalPosition(ToVector3(value));
            break;
        case AnimationClip::Property::LocalScale:
            target->SetLocalScale(ToVector3(value));
            break;
        case AnimationClip::Property::LocalEulerAngles:
            target->SetLocalEulerAngles(ToVector3(value));
            break;
        case AnimationClip::Property::Color:
            ApplyColor(target, Color(value.x, value.y, value.z, value.w));
            break;
    }
}

void Animator::ApplyColor(Transform* target, const Color& color) {
    if (colorTarget) {
        colorTarget(color);
    } else if (auto* sprite = target->GetComponent<SpriteRenderer>()) {
        sprite->color = color;
    } else if (auto* renderer = target->GetComponent<MeshRenderer>()) {
        renderer->material()->color = color;
    }
}

void Animator::UpdateAll(float dt) {
    // A callback may switch animators on or off; walk a snapshot.
    const std::vector<Animator*> animators = Registry::items();
    for (Animator* animator : animators) {
        if (animator->isLive()) animator->Advance(dt);
    }
}

void Animator::OnEngineEnable() {
    AnimationDriver::Install();
    Registry::Add(this);
}

void Animator::OnEngineDisable() { Registry::Remove(this); }

}  // namespace engine
