#include "services/tween/tween_runner.h"

#include <algorithm>
#include <utility>

#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "services/tween/tween_node.h"

using namespace engine;

namespace {

constexpr Ease kStartingDefaultEase = Ease::OutQuad;
const char* const kHookName = "tweens";

struct RunnerState {
    std::vector<std::shared_ptr<TweenNode>> tweens;
    Ease defaultEase = kStartingDefaultEase;
    bool hooked = false;
};

RunnerState& State() {
    static RunnerState state;
    return state;
}

bool Runs(const TweenNode& node) { return node.active() && !node.nested(); }

}  // namespace

void TweenRunner::Add(std::shared_ptr<TweenNode> node) {
    RunnerState& state = State();
    if (!state.hooked) {
        state.hooked = true;
        PlayerLoop::SetHook(PlayerLoop::Phase::Tweens, kHookName, &TweenRunner::Tick);
        Runtime::SetResetHook(kHookName, &TweenRunner::Reset);
    }
    state.tweens.push_back(std::move(node));
}

void TweenRunner::Tick() {
    const int frame = Time::frameCount();
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    // Tweens made by callbacks during this pass join the list behind the
    // ones counted here, and wait for the next frame.
    const std::size_t count = State().tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<TweenNode> node = State().tweens[i];
        if (!Runs(*node)) continue;
        if (node->targetLost()) {
            node->Kill();
            continue;
        }
        if (!node->playing() || node->birthFrame() >= frame) continue;
        node->Advance(node->ignoreTimeScale ? unscaled : scaled);
    }
    Prune();
}

void TweenRunner::Prune() {
    auto& tweens = State().tweens;
    const auto finished = std::stable_partition(tweens.begin(), tweens.end(),
                                                [](const auto& node) { return Runs(*node); });
    for (auto it = finished; it != tweens.end(); ++it) {
        // A tween that went into a sequence belongs to it now; only ended
        // ones let go of their callbacks.
        if (!(*it)->active()) (*it)->Release();
    }
    tweens.erase(finished, tweens.end());
}

template <class Match>
int TweenRunner::KillMatching(Match&& match, bool complete) {
    // A copy: completing runs callbacks, which may start or kill tweens.
    const std::vector<std::shared_ptr<TweenNode>> tweens = State().tweens;
    int killed = 0;
    for (const auto& node : tweens) {
        if (!Runs(*node) || !match(*node)) continue;
        if (complete) {
            node->KillCompleting();
        } else {
            node->Kill();
        }
        ++killed;
    }
    return killed;
}

int TweenRunner::Kill(const Object* target, bool complete) {
    if (target == nullptr) return 0;
    return KillMatching(
        [target](const TweenNode& node) { return node.hasTarget && node.target.get() == target; },
        complete);
}

int TweenRunner::KillById(const std::string& id, bool complete) {
    if (id.empty()) return 0;
    return KillMatching([&id](const TweenNode& node) { return node.id == id; }, complete);
}

int TweenRunner::KillAll(bool complete) {
    return KillMatching([](const TweenNode&) { return true; }, complete);
}

int TweenRunner::CountOf(const Object* target) {
    if (target == nullptr) return 0;
    return static_cast<int>(
        std::count_if(State().tweens.begin(), State().tweens.end(), [target](const auto& node) {
            return Runs(*node) && node->hasTarget && node->target.get() == target;
        }));
}

int TweenRunner::activeCount() {
    return static_cast<int>(std::count_if(State().tweens.begin(), State().tweens.end(),
                                          [](const auto& node) { return Runs(*node); }));
}

Ease TweenRunner::defaultEase() { return State().defaultEase; }

void TweenRunner::SetDefaultEase(Ease ease) { State().defaultEase = ease; }

void TweenRunner::Reset() {
    RunnerState& state = State();
    // Ended silently: the objects their callbacks would touch are gone.
    for (const auto& node : state.tweens) {
        node->Kill(true);
        node->Release();
    }
    state.tweens.clear();
    state.defaultEase = kStartingDefaultEase;
    PlayerLoop::RemoveHook(PlayerLoop::Phase::Tweens, kHookName);
    state.hooked = false;
}
