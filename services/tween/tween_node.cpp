#include "services/tween/tween_node.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "services/tween/tween_runner.h"

using namespace engine;

namespace {

// Frame steps are floats summed in doubles: a timeline this close to its end
// has arrived, so a one-second tween at 60 frames a second ends on frame 60.
constexpr double kArrivalTolerance = 1e-5;

}  // namespace

TweenNode::TweenNode() : ease(TweenRunner::defaultEase()), birthFrame_(Time::frameCount()) {}

double TweenNode::fullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * std::max(loops, 1);
}

int TweenNode::LoopAt(double position) const {
    const int lastLoop = loops < 0 ? std::numeric_limits<int>::max() : std::max(loops, 1) - 1;
    if (duration <= 0.0f) return lastLoop;
    if (position <= 0.0) return 0;
    // A loop owns its end instant, so the end of the timeline shows the end
    // of the last loop rather than the start of one more.
    const double loop = std::ceil(position / duration) - 1.0;
    return static_cast<int>(std::min(loop, static_cast<double>(lastLoop)));
}

double TweenNode::LocalTimeAt(double position) const {
    if (duration <= 0.0f) return 0.0;
    return position - static_cast<double>(LoopAt(position)) * duration;
}

int TweenNode::CompletedLoopsAt(double position) const {
    if (duration <= 0.0f) return 0;
    const double done = std::floor(position / duration);
    if (loops < 0) return static_cast<int>(std::min(done, 1e9));
    return static_cast<int>(std::min(done, static_cast<double>(std::max(loops, 1))));
}

void TweenNode::Advance(double deltaTime) {
    if (!active_) return;
    if (delayElapsed_ < delay) {
        delayElapsed_ += deltaTime;
        if (delayElapsed_ < delay - kArrivalTolerance) return;
        deltaTime = std::max(0.0, delayElapsed_ - delay);
        delayElapsed_ = delay;
    }
    GoTo(Arrive(position_ + deltaTime));
    if (active_ && completed_) Kill();
}

double TweenNode::Arrive(double position) const {
    const double full = fullDuration();
    if (position > full - kArrivalTolerance) return full;
    if (duration <= 0.0f) return position;
    // The same for the end of every loop: it is shown before the next loop
    // begins.
    const double boundary = std::round(position / duration) * duration;
    return std::abs(position - boundary) < kArrivalTolerance ? boundary : position;
}

void TweenNode::Start() {
    started_ = true;
    if (loops < 0 && duration <= 0.0f) {
        Debug::LogWarning("A tween of no duration cannot loop for ever; it plays once");
        loops = 1;
    }
    Startup();
    Run(onStart);
}

void TweenNode::GoTo(double position, bool silent) {
    if (!active_) return;
    if (!started_) {
        Start();
        if (!active_) return;
    }
    const double full = fullDuration();
    position = std::clamp(position, 0.0, full);
    const int loopsBefore = CompletedLoopsAt(position_);
    position_ = position;
    Seek(position, silent);
    const bool atEnd = position >= full;
    if (silent) {
        completed_ = atEnd;
        return;
    }
    if (!active_) return;
    Run(onUpdate);
    if (!active_) return;
    RunLoopCallbacks(loopsBefore);
    if (!active_) return;
    if (!atEnd) {
        completed_ = false;
    } else if (!completed_) {
        completed_ = true;
        Run(onComplete);
    }
}

void TweenNode::RunLoopCallbacks(int loopsBefore) {
    for (int loop = loopsBefore; loop < CompletedLoopsAt(position_) && active_; ++loop) {
        Run(onStepComplete);
    }
}

void TweenNode::Complete() {
    if (!active_) return;
    if (nested_) {
        Debug::LogWarning("A tween inside a sequence completes with its sequence");
        return;
    }
    if (loops < 0) {
        // An endless tween completes the loop it is in.
        GoTo((static_cast<double>(LoopAt(position_)) + 1.0) * duration);
        if (!active_) return;
        completed_ = true;
        Run(onComplete);
    } else {
        GoTo(fullDuration());
    }
    Kill();
}

void TweenNode::KillCompleting() {
    if (loops < 0) {
        Kill();
    } else {
        Complete();
    }
}

void TweenNode::Kill(bool quietly) {
    if (!active_) return;
    active_ = false;
    OnKilled(quietly);
    if (!quietly) Run(onKill);
}

void TweenNode::Release() {
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
}

void TweenNode::Run(const std::function<void()>& callback) {
    if (!callback) return;
    // A copy, so that the callback may replace or clear itself while running.
    const std::function<void()> call = callback;
    call();
}
