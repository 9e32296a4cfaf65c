#pragma once

#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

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

    // Raw events, applied at the next Sample().
    static void QueueMouseMove(Vector2 position);
    static void QueueMouseButton(int button, bool pressed, Vector2 position);
    static void QueueKey(KeyCode key, bool pressed);
    // The system took the touch away (focus lost, a dialog opened).
    static void QueueCancel();

    // Input phase: turns queued events into this frame's state.
    static void Sample();
    static void Reset();
};
