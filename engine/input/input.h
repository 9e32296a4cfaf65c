#pragma once

#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// The player's fingers, mouse buttons and keys as the game reads them. Raw
// events (from SDL or injected by tests and the autoplay player) are queued
// and turned into this frame's state once per frame, in the input phase, so
// real and injected input take exactly the same path. The left mouse button
// is the first finger: pressing begins a touch, moving while pressed moves
// it, holding still makes it stationary, releasing ends it.
class Input {
public:
    // This frame's state.
    static int touchCount();
    static Touch GetTouch(int index);
    static bool touchSupported() { return true; }
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // How far the mouse wheel turned this frame: y > 0 away from the player
    // (up), x > 0 to the right; one notch is 1.
    static Vector2 mouseScrollDelta();

    // Raw events, applied at the next Sample().
    static void QueueMouseMove(Vector2 position);
    static void QueueMouseButton(int button, bool pressed, Vector2 position);
    static void QueueKey(KeyCode key, bool pressed);
    static void QueueScroll(Vector2 delta);
    // The system took the touch away (focus lost, a dialog opened).
    static void QueueCancel();

    // Input phase: turns queued events into this frame's state. At most one
    // press or release per button or key is applied per frame; later ones
    // stay queued, so a tap that is pressed and released between two frames
    // still begins in one frame and ends in the next.
    static void Sample();
    // Forgets every queued event and all state (also on Runtime::Reset).
    static void Reset();
    // Puts Sample into the input phase under the hook name "input" and clears
    // the state on Runtime::Reset. Safe to call again; the first Queue* call
    // does it too. Call it at start-up before installing any other input-phase
    // hook that reads Input, so that those run after Sample.
    static void Install();
};

}  // namespace engine
