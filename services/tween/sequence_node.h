#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "services/tween/tween_node.h"

// A timeline of tweens and callbacks placed at times of their own. Moving
// the sequence moves every child whose span it passes, in time order (in
// reverse order when a yoyo loop runs backwards), and runs every callback it
// passes. Children start, reading their start values, when the sequence
// first reaches them.
class SequenceNode final : public TweenNode {
public:
    SequenceNode() = default;

    // Both refuse, with a log line, once the sequence has started or is
    // itself inside another sequence.
    bool Insert(double atTime, std::shared_ptr<TweenNode> tween);
    bool InsertCallback(double atTime, std::function<void()> callback);
    bool AppendInterval(double interval);
    bool PrependInterval(double interval);
    // Where the last tween went in; Join puts the next one there too.
    double lastInsertTime() const { return lastInsertTime_; }

    void Release() override;

protected:
    void Seek(double position, bool silent) override;
    void OnKilled(bool quietly) override;

private:
    struct Entry {
        double start = 0.0;
        double end = 0.0;
        std::shared_ptr<TweenNode> tween;  // empty for a callback
        std::function<void()> callback;
    };

    bool Editable(const char* what) const;
    void Place(Entry entry);
    double DisplayedTime(int loop, double localTime) const;
    void MoveTo(double displayedTime, bool silent);
    void Sweep(double from, double to, bool silent);
    void EnterLoop(bool forward);

    std::vector<Entry> entries_;  // by start time, ties in insertion order
    double lastInsertTime_ = 0.0;
    int loop_ = 0;
    // Time shown within the current loop; just outside 0..duration right
    // after a restart, so that the children and callbacks at the very start
    // (or end, going back) are passed again.
    double displayed_ = -1.0;
};
