#include "engine/core/runtime_initialize.h"

#include <vector>

#include "engine/core/debug.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

std::vector<RuntimeInitialize::Hook>& HooksOf(LoadMoment moment) {
    static std::vector<RuntimeInitialize::Hook> before;
    static std::vector<RuntimeInitialize::Hook> after;
    return moment == LoadMoment::BeforeSceneLoad ? before : after;
}

struct RunState {
    bool beforeDone = false;
    bool afterDone = false;
};

RunState& Run() {
    static RunState state;
    static const bool hooked = [] {
        Runtime::SetResetHook("runtime-initialize", [] { state = {}; });
        return true;
    }();
    (void)hooked;
    return state;
}

void RunHooks(LoadMoment moment) {
    for (RuntimeInitialize::Hook hook : HooksOf(moment)) {
        Debug::Guarded("a start-up hook failed", nullptr, hook);
    }
}

}  // namespace

bool RuntimeInitialize::Register(LoadMoment moment, Hook hook) {
    HooksOf(moment).push_back(hook);
    return true;
}

void RuntimeInitialize::BeforeSceneLoad() {
    if (Run().beforeDone) return;
    Run().beforeDone = true;
    RunHooks(LoadMoment::BeforeSceneLoad);
}

void RuntimeInitialize::AfterSceneLoad() {
    if (Run().afterDone) return;
    Run().afterDone = true;
    RunHooks(LoadMoment::AfterSceneLoad);
}

}  // namespace engine
