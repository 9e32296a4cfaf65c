#pragma once

#include "engine/input/key_code.h"
#include "engine/math/vector2.h"

namespace engine {

// Scripted fingers for tests and the autoplay player. Each call appends
// steps to a timeline that Input::Sample plays back one frame at a time,
// through the same queue as real input, so a script can say "drag from A to
// B over 20 frames" and the game sees exactly what a player would produce.
// Positions are screen pixels from the bottom-left corner.
class InputInjector {
public:
    // Press in the next played frame, release in the one after.
    static void Tap(Vector2 position);
    static void Press(Vector2 position);
    // Glides the pointer from where the script left it, reaching `position`
    // after `frames` frames (at least one).
    static void MoveTo(Vector2 position, int frames = 1);
    static void Release();
    // Press at `from`, move in `frames` equal steps to `to`, release there.
    static void Drag(Vector2 from, Vector2 to, int frames);
    // The system takes the touch away.
    static void Cancel();
    // A key pressed in one frame and released in the next.
    static void PressKey(KeyCode key);
    // Frames in which the script does nothing.
    static void Wait(int frames);

    // True when every step has been played.
    static bool idle();
    static int pendingFrames();
    static void Clear();

    // Input::Sample: queues the events of the next frame of the timeline.
    static void PlayNextFrame();
};

}  // namespace engine
