// What every offscreen target does the same, whichever platform gives its GL context: the
// framebuffer it draws into and the frame's calls.
#include "engine/render/OffscreenTarget.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace engine {

// The context must be current here. The new framebuffer stays bound on return, complete or not,
// and a false result leaves the GL names in the fields for deleteFrame to free.
bool OffscreenTarget::makeFrame(int width, int height, bool packDepth) {
    width_ = width;
    height_ = height;
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    // A texture's default minifying filter expects mipmaps, and this one has a single level, so
    // sampling it would fail without this line.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &stencilBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, stencilBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, packDepth ? GL_DEPTH24_STENCIL8_OES : GL_STENCIL_INDEX8,
                          width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              stencilBuffer_);
    // One renderbuffer with 24 depth bits and 8 stencil bits serves both attachments. Without
    // packDepth the frame has a stencil buffer but no depth buffer.
    if (packDepth) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  stencilBuffer_);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Works on the current context, so callers make theirs current first. GL ignores the name 0, which
// makes a second call harmless.
void OffscreenTarget::deleteFrame() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &colorTexture_);
    glDeleteRenderbuffers(1, &stencilBuffer_);
    framebuffer_ = colorTexture_ = stencilBuffer_ = 0;
}

void OffscreenTarget::beginFrame() {
    bindForReading();
}

void OffscreenTarget::endFrame() {
    glFlush();
}

// Blocks until GL has carried out the commands, where endFrame only sends them on their way.
void OffscreenTarget::waitUntilDrawn() {
    makeCurrent();
    glFinish();
}

Size OffscreenTarget::pixelSize() const {
    return {static_cast<float>(width_), static_cast<float>(height_)};
}

const char* OffscreenTarget::rendererName() const {
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

void OffscreenTarget::bindForReading() {
    makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

}  // namespace engine
