#pragma once

#include <functional>
#include <utility>

#include "services/tween/tween_node.h"

// Drives one value of type T (float, Vector2, Vector3, Color: anything with
// +, - and scaling by a float) from the value it has when the tween starts to
// an end value, through a getter and a setter.
template <class T>
class ValueTweener final : public TweenNode {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTweener(Getter getter, Setter setter, const T& endValue, float tweenDuration)
        : getter_(std::move(getter)), setter_(std::move(setter)), endValue_(endValue) {
        duration = tweenDuration;
    }

    void Release() override {
        TweenNode::Release();
        getter_ = nullptr;
        setter_ = nullptr;
    }

protected:
    void Startup() override {
        if (targetLost() || !getter_) return;
        start_ = getter_();
        end_ = relative ? start_ + endValue_ : endValue_;
    }

    void Seek(double position, bool /*silent*/) override {
        if (targetLost() || !setter_) return;
        setter_(ValueAt(position));
    }

private:
    T ValueAt(double position) const {
        double local = LocalTimeAt(position);
        const int loop = LoopAt(position);
        if (loopType == LoopType::Yoyo && loop % 2 == 1) local = duration - local;
        const float progress = duration > 0.0f ? static_cast<float>(local / duration) : 1.0f;
        const float eased = Easing::Evaluate(ease, progress);
        // Incremental loops stack the change of every loop already played.
        const float steps = loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        // The ends are returned as they are, not rebuilt from the change,
        // which float rounding would blur.
        if (steps == 0.0f && eased == 1.0f) return end_;
        if (steps == 0.0f && eased == 0.0f) return start_;
        return start_ + (end_ - start_) * (eased + steps);
    }

    Getter getter_;
    Setter setter_;
    T endValue_;
    T start_{};
    T end_{};
};
