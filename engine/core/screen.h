#pragma once

namespace engine {

// Size of the drawable area in pixels. The window runner keeps it current;
// headless runs keep the portrait default unless told otherwise.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height) {
        if (width > 0) width_ = width;
        if (height > 0) height_ = height;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
};

}  // namespace engine
