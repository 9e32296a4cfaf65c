#include "engine/app/frame_pacer.h"

#include <thread>

#include "engine/app/application.h"

namespace engine {

FramePacer::Clock::duration FramePacer::Interval(int targetFrameRate) {
    if (targetFrameRate <= 0) return Clock::duration::zero();
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0) /
                                                       targetFrameRate);
}

FramePacer::Clock::time_point FramePacer::NextDue(Clock::time_point due, Clock::time_point now,
                                                  Clock::duration interval) {
    const Clock::time_point next = due + interval;
    return next + interval < now ? now : next;
}

void FramePacer::WaitForNextFrame() {
    const Clock::duration interval = Interval(Application::targetFrameRate());
    const Clock::time_point now = Clock::now();
    if (interval == Clock::duration::zero()) {
        started_ = false;
        return;
    }
    due_ = started_ ? NextDue(due_, now, interval) : now + interval;
    started_ = true;
    std::this_thread::sleep_until(due_);
}

}  // namespace engine
