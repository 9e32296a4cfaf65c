#include "services/simulation/sdk_dispatcher.h"

#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"

namespace {

Routine DeliverAfter(float seconds, std::function<void()> callback) {
    co_await WaitForSecondsRealtime{seconds};
    callback();
}

}  // namespace

void SdkDispatcher::Post(float seconds, std::function<void()> callback) {
    if (!owner_) owner_ = std::make_unique<Object>(name_);
    RoutineScheduler::Start(owner_.get(), DeliverAfter(seconds, std::move(callback)));
}

bool SimulatedChance(std::mt19937& random, float rate) {
    // The top 24 bits make an exact float in [0, 1).
    const float draw = static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
    return draw < rate;
}
