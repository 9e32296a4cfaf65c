#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/math/color32.h"

namespace engine {

// An offscreen colour + depth target for the scene, optionally multisampled
// (then resolved into a plain one before reading) or drawn into a texture
// that a post filter reads (then written into the plain one by that filter).
// Made once and kept: Ensure remakes it only when its shape changes, since
// making one costs more than drawing a small frame into it.
class GLFramebuffer {
public:
    GLFramebuffer() = default;
    ~GLFramebuffer();
    GLFramebuffer(const GLFramebuffer&) = delete;
    GLFramebuffer& operator=(const GLFramebuffer&) = delete;

    // Makes the target unless it already has this shape; false (logged) when
    // the driver refuses it. Samples are clamped to what the driver allows.
    bool Ensure(int width, int height, int samples, bool filtered);
    void Release();
    // Whether the last Ensure made the target anew.
    bool remade() const { return remade_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Where the scene is drawn.
    GLuint sceneTarget() const;
    // The scene's colour as a texture, for the post filter (filtered only).
    GLuint sceneTexture() const { return filterColour_; }
    // The single-sample target that is read back; the post filter draws here.
    GLuint outputTarget() const { return resolved_; }
    // Rows bottom-up.
    void ReadPixels(std::vector<Color32>& pixels);

private:
    // Depth only when asked for (non-null).
    bool Attach(GLuint framebuffer, GLuint& colour, GLuint* depth, int samples);
    bool AttachTexture();
    bool Complete(GLuint framebuffer);

    int width_ = 0;
    int height_ = 0;
    int samples_ = 1;
    bool filtered_ = false;
    bool remade_ = false;
    GLuint multisampled_ = 0, multisampledColour_ = 0, multisampledDepth_ = 0;
    GLuint filterSource_ = 0, filterColour_ = 0, filterDepth_ = 0;
    GLuint resolved_ = 0, resolvedColour_ = 0, resolvedDepth_ = 0;
};

}  // namespace engine
