#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "services/tween/easing.h"

// How a tween with several loops plays each loop after the first.
//   Restart:     from the start again.
//   Yoyo:        back and forth; every second loop runs backwards.
//   Incremental: each loop continues from where the last one ended.
enum class LoopType { Restart, Yoyo, Incremental };

// The state behind a Tween handle: settings, callbacks and the position on
// the tween's timeline. A node belongs to the tween runner while it plays on
// its own, or to the sequence it was put into. It outlives its run as long
// as a handle holds it, but lets go of its callbacks in the tween phase
// after it ends.
class TweenNode {
public:
    TweenNode();
    virtual ~TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  // -1 plays for ever
    LoopType loopType = LoopType::Restart;
    Ease ease;
    bool ignoreTimeScale = false;
    bool relative = false;
    // A tween with a target ends by itself once the target is destroyed.
    engine::Ref<engine::Object> target;
    bool hasTarget = false;
    std::string id;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    bool active() const { return active_; }
    bool playing() const { return playing_; }
    bool started() const { return started_; }
    bool completed() const { return completed_; }
    bool nested() const { return nested_; }
    int birthFrame() const { return birthFrame_; }
    double position() const { return position_; }
    bool targetLost() const { return hasTarget && !target; }

    // The whole timeline: every loop, without the delay; infinite for
    // endless loops.
    double fullDuration() const;
    int CompletedLoops() const { return CompletedLoopsAt(position_); }

    void SetPlaying(bool playing) { playing_ = playing; }
    void MarkNested() { nested_ = true; }

    // One frame of play for a tween on its own: the delay first, then the
    // timeline. Reaching the end completes and kills it.
    void Advance(double deltaTime);
    // Moves to a point of the timeline. Callbacks run unless `silent`, which
    // is how sequences rewind their children between loops.
    void GoTo(double position, bool silent = false);
    void Complete();
    // A kill "with completion": completes a tween that has an end; an endless
    // one has none to jump to, so it is only killed (OnKill, no OnComplete).
    void KillCompleting();
    // Stops for good; OnKill runs unless `quietly`, OnComplete does not.
    void Kill(bool quietly = false);
    // Drops every callback and captured function, so that a handle kept
    // after the end holds nothing alive.
    virtual void Release();

protected:
    // Reads the start values, when the tween first plays.
    virtual void Startup() {}
    // Shows the timeline at `position` (already within 0..fullDuration).
    virtual void Seek(double position, bool silent) = 0;
    // A sequence's children go with it.
    virtual void OnKilled(bool /*quietly*/) {}

    // The loop a timeline position falls in, and the time within that loop.
    int LoopAt(double position) const;
    double LocalTimeAt(double position) const;
    static void Run(const std::function<void()>& callback);

private:
    void Start();
    // The position a step lands on, pulled onto an end it just missed.
    double Arrive(double position) const;
    int CompletedLoopsAt(double position) const;
    void RunLoopCallbacks(int loopsBefore);

    bool active_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool completed_ = false;
    bool nested_ = false;
    int birthFrame_ = 0;
    double delayElapsed_ = 0.0;
    double position_ = 0.0;
};
