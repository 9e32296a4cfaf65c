#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/tween/easing.h"

namespace engine {
class Object;
}  // namespace engine

class TweenNode;

// Plays every tween that runs on its own (not inside a sequence), once per
// frame in the frame loop's tween phase. Its frame hook is installed with the
// first tween; a runtime reset kills every tween without callbacks.
class TweenRunner {
public:
    // Takes a new tween; it advances from the next tween phase that comes in
    // a later frame than the one it was made in.
    static void Add(std::shared_ptr<TweenNode> node);

    // Kill the running tweens with that target (or id, or all of them),
    // completing them first when asked. Each returns how many it ended.
    static int Kill(const engine::Object* target, bool complete);
    static int KillById(const std::string& id, bool complete);
    static int KillAll(bool complete);
    // Running tweens with that target.
    static int CountOf(const engine::Object* target);
    static int activeCount();

    // The ease a new tween starts with (out-quad unless set).
    static Ease defaultEase();
    static void SetDefaultEase(Ease ease);

private:
    static void Tick();
    static void Reset();
    template <class Match>
    static int KillMatching(Match&& match, bool complete);
    static void Prune();
};
