#pragma once

#include "engine/core/event.h"

namespace engine {

// Progress of an asynchronous scene load: progress climbs towards 0.9 while
// the load runs, and reaches 1 with isDone when the scene is active.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // While false, the load holds at 0.9 and the scene is not switched.
    bool allowSceneActivation = true;
    // Raised once, on the frame the scene became active.
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace engine
