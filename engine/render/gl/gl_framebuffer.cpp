#include "engine/render/gl/gl_framebuffer.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"

namespace engine {

GLFramebuffer::~GLFramebuffer() { Release(); }

void GLFramebuffer::Release() {
    const GLuint framebuffers[] = {multisampled_, filterSource_, resolved_};
    const GLuint renderbuffers[] = {multisampledColour_, multisampledDepth_, filterDepth_,
                                    resolvedColour_, resolvedDepth_};
    for (GLuint framebuffer : framebuffers) {
        if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    }
    for (GLuint renderbuffer : renderbuffers) {
        if (renderbuffer != 0) glDeleteRenderbuffers(1, &renderbuffer);
    }
    if (filterColour_ != 0) glDeleteTextures(1, &filterColour_);
    multisampled_ = multisampledColour_ = multisampledDepth_ = 0;
    filterSource_ = filterColour_ = filterDepth_ = 0;
    resolved_ = resolvedColour_ = resolvedDepth_ = 0;
    width_ = height_ = 0;
}

GLuint GLFramebuffer::sceneTarget() const {
    if (samples_ > 1) return multisampled_;
    return filtered_ ? filterSource_ : resolved_;
}

bool GLFramebuffer::Complete(GLuint framebuffer) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Debug::LogError("GLFramebuffer: incomplete target " + std::to_string(framebuffer) +
                    " (status " + std::to_string(status) + ")");
    return false;
}

bool GLFramebuffer::Attach(GLuint framebuffer, GLuint& colour, GLuint* depth, int samples) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, width_,
                                     height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (depth == nullptr) return Complete(framebuffer);
    glGenRenderbuffers(1, depth);
    glBindRenderbuffer(GL_RENDERBUFFER, *depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                     GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *depth);
    return Complete(framebuffer);
}

// The filter reads the scene through a texture, one texel a pixel.
bool GLFramebuffer::AttachTexture() {
    glGenFramebuffers(1, &filterSource_);
    glBindFramebuffer(GL_FRAMEBUFFER, filterSource_);
    glGenTextures(1, &filterColour_);
    glBindTexture(GL_TEXTURE_2D, filterColour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, filterColour_, 0);
    glGenRenderbuffers(1, &filterDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, filterDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              filterDepth_);
    return Complete(filterSource_);
}

bool GLFramebuffer::Ensure(int width, int height, int samples, bool filtered) {
    width = std::max(1, width);
    height = std::max(1, height);
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    // A multisampled scene is resolved, never filtered as well.
    filtered = filtered && samples == 1;
    remade_ = false;
    if (resolved_ != 0 && width == width_ && height == height_ && samples == samples_ &&
        filtered == filtered_) {
        return true;
    }
    Release();
    remade_ = true;
    width_ = width;
    height_ = height;
    samples_ = samples;
    filtered_ = filtered;
    // The plain target needs depth only when the scene is drawn straight
    // into it; resolving and filtering write colour alone (the interface
    // goes on top without a depth test).
    const bool sceneInResolved = samples_ == 1 && !filtered_;
    glGenFramebuffers(1, &resolved_);
    bool made = Attach(resolved_, resolvedColour_, sceneInResolved ? &resolvedDepth_ : nullptr, 1);
    if (made && samples_ > 1) {
        glGenFramebuffers(1, &multisampled_);
        made = Attach(multisampled_, multisampledColour_, &multisampledDepth_, samples_);
    }
    if (made && filtered_) made = AttachTexture();
    if (!made) Release();
    return made;
}

void GLFramebuffer::ReadPixels(std::vector<Color32>& pixels) {
    if (samples_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
    pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
