#pragma once

#include <functional>
#include <memory>

#include "services/tween/tween.h"

class SequenceNode;

// A handle to a sequence: tweens and callbacks laid out on one timeline that
// plays, loops and ends as one tween. Build it before it starts playing (in
// the frame it is made); a tween put in belongs to the sequence from then on.
//
//   Sequence pulse = Sequence::Create();
//   pulse.Append(Tweens::Scale(t, 1.2f, 0.2f)).Append(Tweens::Scale(t, 1.0f, 0.2f));
//   pulse.SetLoops(-1);
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // After everything placed so far.
    Sequence& Append(const Tween& tween);
    // At the same time as the tween placed last.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything placed so far later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

private:
    explicit Sequence(std::shared_ptr<SequenceNode> node);
    SequenceNode* sequence() const;
};
