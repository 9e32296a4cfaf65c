#include "services/tween/sequence_node.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"

using namespace engine;

bool SequenceNode::Editable(const char* what) const {
    if (active() && !started() && !nested()) return true;
    Debug::LogWarning(std::string("Cannot ") + what +
                      ": a sequence is built before it starts and before it goes into another "
                      "sequence");
    return false;
}

void SequenceNode::Place(Entry entry) {
    const auto at =
        std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                         [](double start, const Entry& placed) { return start < placed.start; });
    duration = std::max(duration, static_cast<float>(entry.end));
    entries_.insert(at, std::move(entry));
}

bool SequenceNode::Insert(double atTime, std::shared_ptr<TweenNode> tween) {
    if (!Editable("add a tween")) return false;
    if (!tween || !tween->active() || tween->nested() || tween->started() || tween.get() == this) {
        Debug::LogWarning(
            "Cannot add a tween to a sequence: it is empty, killed, already playing or already "
            "in a sequence");
        return false;
    }
    if (tween->loops < 0) {
        Debug::LogWarning("A tween inside a sequence cannot loop for ever; it plays once");
        tween->loops = 1;
    }
    tween->MarkNested();
    atTime = std::max(0.0, atTime);
    lastInsertTime_ = atTime;
    // A child's delay becomes part of its place on the timeline.
    const double start = atTime + tween->delay;
    tween->delay = 0.0f;
    const double end = start + tween->fullDuration();
    Place({start, end, std::move(tween), nullptr});
    return true;
}

bool SequenceNode::InsertCallback(double atTime, std::function<void()> callback) {
    if (!Editable("add a callback")) return false;
    atTime = std::max(0.0, atTime);
    Place({atTime, atTime, nullptr, std::move(callback)});
    return true;
}

bool SequenceNode::AppendInterval(double interval) {
    if (!Editable("add an interval")) return false;
    duration += static_cast<float>(std::max(0.0, interval));
    return true;
}

bool SequenceNode::PrependInterval(double interval) {
    if (!Editable("add an interval")) return false;
    interval = std::max(0.0, interval);
    for (Entry& entry : entries_) {
        entry.start += interval;
        entry.end += interval;
    }
    lastInsertTime_ += interval;
    duration += static_cast<float>(interval);
    return true;
}

double SequenceNode::DisplayedTime(int loop, double localTime) const {
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    return backwards ? duration - localTime : localTime;
}

void SequenceNode::Seek(double position, bool silent) {
    const int loop = LoopAt(position);
    while (active() && loop_ < loop) {
        MoveTo(DisplayedTime(loop_, duration), silent);
        ++loop_;
        EnterLoop(true);
    }
    while (active() && loop_ > loop) {
        MoveTo(DisplayedTime(loop_, 0.0), silent);
        --loop_;
        EnterLoop(false);
    }
    if (active()) MoveTo(DisplayedTime(loop_, LocalTimeAt(position)), silent);
}

void SequenceNode::EnterLoop(bool forward) {
    // A yoyo turns round where it is; the other loop types jump back to the
    // start (or, going back, to the end) with their children put back.
    if (loopType == LoopType::Yoyo) return;
    if (forward) {
        Sweep(displayed_, 0.0, true);
        displayed_ = -1.0;
    } else {
        Sweep(displayed_, duration, true);
        displayed_ = duration + 1.0;
    }
}

void SequenceNode::MoveTo(double displayedTime, bool silent) {
    Sweep(displayed_, displayedTime, silent);
    displayed_ = displayedTime;
}

void SequenceNode::Sweep(double from, double to, bool silent) {
    auto visit = [&](Entry& entry) {
        if (entry.tween) {
            entry.tween->GoTo(std::clamp(to - entry.start, 0.0, entry.end - entry.start), silent);
        } else if (!silent) {
            Run(entry.callback);
        }
    };
    if (to > from) {
        for (std::size_t i = 0; i < entries_.size() && active(); ++i) {
            if (entries_[i].end > from && entries_[i].start <= to) visit(entries_[i]);
        }
    } else if (to < from) {
        for (std::size_t i = entries_.size(); i-- > 0 && active();) {
            if (entries_[i].start < from && entries_[i].end >= to) visit(entries_[i]);
        }
    }
}

void SequenceNode::OnKilled(bool quietly) {
    for (Entry& entry : entries_) {
        if (entry.tween) entry.tween->Kill(quietly);
    }
}

void SequenceNode::Release() {
    TweenNode::Release();
    for (Entry& entry : entries_) {
        if (entry.tween) entry.tween->Release();
    }
    entries_.clear();
}
