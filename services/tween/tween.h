#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/tween/easing.h"
#include "services/tween/tween_node.h"

namespace engine {
class Object;
}  // namespace engine

// A handle to a tween: a value moving over time, or a sequence of them.
// Handles are cheap to copy and safe to keep after the tween has ended:
// an ended tween reads as inactive and ignores every call. An empty handle
// (default-constructed) behaves the same.
//
// Settings return the handle so that they chain:
//   Tweens::MoveY(transform, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete(...);
// Timing settings (delay, loops, relative) are read when the tween starts,
// and a tween inside a sequence keeps the ones it had when it went in.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenNode> node) : node_(std::move(node)) {}

    // Not killed and not finished.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, without the delay; includeLoops false gives the time
    // within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or every loop (infinite for endless loops).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    engine::Object* target() const;
    std::string id() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count -1 loops for ever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Plays on unscaled time, unaffected by the time scale.
    Tween& SetUpdate(bool ignoreTimeScale);
    // The end value counts from the start value instead.
    Tween& SetRelative(bool relative = true);
    // A tween with a target can be killed with it, and ends by itself
    // (OnKill, no OnComplete) when the target is destroyed.
    Tween& SetTarget(engine::Object* target);
    Tween& SetId(std::string id);

    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    // At the end of every loop.
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Pause();
    void Play();
    // Ends the tween; with `complete` it jumps to its end first (end values
    // set exactly, OnComplete runs). An endless tween has no end: it is only
    // killed.
    void Kill(bool complete = false);
    void Complete();

    const std::shared_ptr<TweenNode>& node() const { return node_; }

protected:
    // The node while its settings may still change; logs and gives null for
    // a tween that has gone into a sequence.
    TweenNode* Settable() const;

    std::shared_ptr<TweenNode> node_;
};
