#pragma once

#include <stb_image.h>

#include <cstddef>
#include <memory>
#include <string>

// A PNG written by the game, read back for pixel checks.
struct Rgb {
    int r, g, b;
};

class Picture {
public:
    explicit Picture(const std::string& path) {
        pixels_.reset(stbi_load(path.c_str(), &width_, &height_, nullptr, 3));
    }
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // x from the left, y from the top, as the PNG stores it.
    Rgb at(int x, int y) const {
        const unsigned char* p = pixels_.get() + (static_cast<std::size_t>(y) * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // How many pixels of the box satisfy `test`.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test&& test) const {
        int found = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) found += test(at(x, y)) ? 1 : 0;
        }
        return found;
    }

private:
    struct Free {
        void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
    };
    std::unique_ptr<unsigned char, Free> pixels_;
    int width_ = 0;
    int height_ = 0;
};
