#pragma once

#include "engine/core/runtime.h"

// The global state of a simulated SDK: made on first use and put back to its
// defaults by every runtime reset, so that each test and each restart meets
// an SDK that has never been called. There is one per State type.
template <class State>
State& ResettableState(const char* resetHookName) {
    static State state;
    static const bool hooked = [resetHookName] {
        engine::Runtime::SetResetHook(resetHookName, [] { state = {}; });
        return true;
    }();
    (void)hooked;
    return state;
}
