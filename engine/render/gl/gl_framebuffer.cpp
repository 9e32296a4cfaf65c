#include "engine/render/gl/gl_framebuffer.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"

namespace engine {

GLFramebuffer::~GLFramebuffer() { Release(); }

void GLFramebuffer::Release() {
    const GLuint framebuffers[] = {multisampled_, resolved_};
    const GLuint renderbuffers[] = {multisampledColour_, multisampledDepth_, resolvedColour_,
                                    resolvedDepth_};
    for (GLuint framebuffer : framebuffers) {
        if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    }
    for (GLuint renderbuffer : renderbuffers) {
        if (renderbuffer != 0) glDeleteRenderbuffers(1, &renderbuffer);
    }
    multisampled_ = multisampledColour_ = multisampledDepth_ = 0;
    resolved_ = resolvedColour_ = resolvedDepth_ = 0;
}

bool GLFramebuffer::Attach(GLuint framebuffer, GLuint& colour, GLuint& depth, int samples) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, width_,
                                     height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                     GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Debug::LogError("GLFramebuffer: incomplete target (status " + std::to_string(status) + ")");
    return false;
}

bool GLFramebuffer::Create(int width, int height, int samples) {
    Release();
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    glGenFramebuffers(1, &resolved_);
    if (!Attach(resolved_, resolvedColour_, resolvedDepth_, 1)) {
        Release();
        return false;
    }
    if (samples_ > 1) {
        glGenFramebuffers(1, &multisampled_);
        if (!Attach(multisampled_, multisampledColour_, multisampledDepth_, samples_)) {
            Release();
            return false;
        }
    }
    return true;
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
