#pragma once

#include <memory>
#include <string>

#include "engine/render/window.h"

namespace engine {

// Runs the frame loop in a window in real time: window events become input,
// the renderer draws every camera and the interface on top, sound goes to
// the sound card, and frames are paced to Application::targetFrameRate().
class WindowRunner {
public:
    struct Options {
        WindowOptions window;
        // Frames to run; 0 until the window is closed or Quit().
        int frames = 0;
    };

    // Opens the window and installs the renderer; null when no display
    // answers or there is no OpenGL 3.3, the reason in `whyNot` when given,
    // else in one log line.
    static std::unique_ptr<Window> Open(const WindowOptions& options,
                                        std::string* whyNot = nullptr);
    // An OpenGL context without anything on screen, set up the same way.
    static std::unique_ptr<Window> OpenOffscreen(int width, int height);
    // Runs frames until done; the scene to show must be loading already.
    static int Run(Window& window, int frames);
    // Frames in the time mode set, in an offscreen context, drawn and waited
    // for every few frames so that memory stays flat however many there are.
    static void RunOffscreenFrames(int frames);
    // Undoes Open: renderer and overlay out.
    static void Close();

    // What a window event means to the game: touches, buttons and keys go
    // to Input (Escape too: it quits nothing by itself); a change of focus
    // reaches every live behaviour as OnApplicationFocus.
    static void ForwardToInput(const WindowEvent& event);
};

}  // namespace engine
