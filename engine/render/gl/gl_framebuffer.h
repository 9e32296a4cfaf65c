#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/math/color32.h"

namespace engine {

// An offscreen colour + depth target, optionally multisampled (then resolved
// into a plain one before reading).
class GLFramebuffer {
public:
    GLFramebuffer() = default;
    ~GLFramebuffer();
    GLFramebuffer(const GLFramebuffer&) = delete;
    GLFramebuffer& operator=(const GLFramebuffer&) = delete;

    bool Create(int width, int height, int samples);
    void Release();
    GLuint drawTarget() const { return samples_ > 1 ? multisampled_ : resolved_; }
    bool multisampled() const { return samples_ > 1; }
    // Rows bottom-up.
    void ReadPixels(std::vector<Color32>& pixels);

private:
    bool Attach(GLuint framebuffer, GLuint& colour, GLuint& depth, int samples);

    int width_ = 0;
    int height_ = 0;
    int samples_ = 1;
    GLuint multisampled_ = 0, multisampledColour_ = 0, multisampledDepth_ = 0;
    GLuint resolved_ = 0, resolvedColour_ = 0, resolvedDepth_ = 0;
};

}  // namespace engine
