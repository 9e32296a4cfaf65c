#pragma once

namespace engine {

// Size of the drawable area in pixels. The window runner keeps it current;
// headless runs keep the portrait default unless told otherwise.
class Screen {
public:
    // Whether the game fills the display. Setting it asks the window runner,
    // which applies it to the window at the start of the next frame and sets
    // it back when the window cannot follow; headless it is only a wish.
    static bool fullScreen() { return fullScreen_; }
    static void SetFullScreen(bool on) { fullScreen_ = on; }

    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height) {
        if (width > 0) width_ = width;
        if (height > 0) height_ = height;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline bool fullScreen_ = false;
};

}  // namespace engine
