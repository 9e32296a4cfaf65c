#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// What the window reports, in its own terms so that no SDL type leaks into
// game code. Positions are drawable pixels from the bottom-left corner, the
// same frame as Input::mousePosition.
struct WindowEvent {
    enum class Type {
        Quit,
        Resized,
        MouseMove,
        MouseDown,
        MouseUp,
        FingerDown,
        FingerMove,
        FingerUp,
        KeyDown,
        KeyUp,
        FocusLost,
        FocusGained,
        // x and y: the notches the wheel turned (y > 0 away from the player).
        MouseWheel,
    };

    Type type = Type::Quit;
    float x = 0.0f;
    float y = 0.0f;
    // Mouse: 0 left, 1 right, 2 middle (as Input::GetMouseButton).
    int button = 0;
    // Keys: the SDL key code (SDLK_*), a plain int.
    int key = 0;
    bool repeat = false;
    // Fingers: which one (SDL finger id).
    std::int64_t finger = 0;
    // Mouse events SDL made up from a touch; a handler that also reads the
    // Finger events should ignore these.
    bool fromTouch = false;
    // Resized: the new drawable size.
    int width = 0;
    int height = 0;
};

struct WindowOptions {
    std::string title = "Marblecast";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;
};

// An SDL window with an OpenGL 3.3 core context, current on the thread that
// opened it. Screen::SetSize follows its drawable size. One window at a time.
class Window {
public:
    // Null when no display answers or no GL 3.3 is available; the reason
    // goes to `whyNot` when given, else to one log line.
    static std::unique_ptr<Window> Open(const WindowOptions& options = {},
                                        std::string* whyNot = nullptr);
    // A GL context with nothing on screen, for tests, screenshots and
    // benchmarks: SDL's offscreen (EGL) driver when DISPLAY is unset, else a
    // hidden window on the X server (Xvfb will do). Null if neither works.
    static std::unique_ptr<Window> OpenOffscreen(int width = 540, int height = 960);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void SetEventHandler(std::function<void(const WindowEvent&)> handler);
    // Hands every pending event to the handler; false once the user asked
    // to close.
    bool PollEvents();
    void SwapBuffers();
    bool SetVSync(bool on);
    // Shows the PNG picture in `file` as the window's icon (in the task bar
    // and the window switcher); false, after one warning line, when the file
    // cannot be used, and the window keeps the desktop's default icon.
    bool SetIcon(const std::filesystem::path& file);

    int width() const { return width_; }
    int height() const { return height_; }
    bool quitRequested() const { return quitRequested_; }
    // "x11", "offscreen", ...
    const std::string& videoDriver() const { return driver_; }
    // The GL_RENDERER string, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& glRenderer() const { return renderer_; }

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    static std::unique_ptr<Window> Create(const WindowOptions& options, bool offscreenDriver,
                                          std::string& whyNot);
    void Translate(const void* sdlEvent);
    void UpdateSize();

    std::unique_ptr<Impl> impl_;
    std::function<void(const WindowEvent&)> handler_;
    int width_ = 0;
    int height_ = 0;
    bool quitRequested_ = false;
    std::string driver_;
    std::string renderer_;
};

}  // namespace engine
