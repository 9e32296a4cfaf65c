#include "services/simulation/sdk_dispatcher.h"

#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"

using namespace engine;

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
