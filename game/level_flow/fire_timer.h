#pragma once

#include <optional>

namespace game {

// The fire timer of the fill stage: the player holds a finger down until the
// cup has tilted, and only a tilted cup pours. Holding raises the progress
// over the fill time to 1, which makes the cup ready; letting go before that
// lets it fall back at the same pace. A ready cup stays tilted while it is
// dragged and pours at a limited rate until the finger is lifted.
class FireTimer {
public:
    // The timer's state; the level controller keeps it in its own fields.
    struct State {
        bool dragging = false;  // held to tilt the cup
        bool ready = false;     // tilted: shots are allowed
        float progress = 0.0f;  // how far the cup has tilted, 0..1 while held
        float lastShotTime = 0.0f;
    };

    // What a step asks of the ring and the cup; an empty value leaves that
    // part as it is.
    struct View {
        std::optional<float> fill;  // the ring's fill amount
        std::optional<float> tilt;  // 0 the normal angle, 1 the dropping angle
        bool hideRing = false;
    };

    // One frame of `dt` seconds with a fill time of `secondsToFill`; a fill
    // time of zero or less fills at once.
    static View Step(State& state, float dt, float secondsToFill);
    // A finger held outside any tool: the cup starts (or goes on) tilting
    // unless it is ready already.
    static void Hold(State& state);
    // The finger lifted: a cup that was tilting falls back, a ready one too.
    static void Release(State& state);
    // The ring is shown for a colour choice; it never starts below empty.
    static void StartFromEmpty(State& state);
    // Whether a ready cup may shoot at `now` with at most `shotsPerSecond`
    // shots a second; a shot taken is timed from `now`. A rate of zero or
    // less never shoots.
    static bool TakeShot(State& state, float now, float shotsPerSecond);
};

}  // namespace game
