#pragma once

#include <chrono>

namespace engine {

// Keeps the windowed game to Application::targetFrameRate() by sleeping
// between frames. A frame that ran long is not made up for by rushing the
// following ones: a pacer that falls behind starts counting again from now.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Zero when the rate leaves the pace to the display (zero or less).
    static Clock::duration Interval(int targetFrameRate);
    // When the frame after one that was due at `due` is due.
    static Clock::time_point NextDue(Clock::time_point due, Clock::time_point now,
                                     Clock::duration interval);

    // Call once per frame, after the frame's work.
    void WaitForNextFrame();

private:
    Clock::time_point due_{};
    bool started_ = false;
};

}  // namespace engine
