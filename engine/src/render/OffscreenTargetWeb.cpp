// The offscreen target in the browser: a framebuffer in a WebGL context of the page's canvas,
// which the page never shows. The headless runner and the play scripts' screenshots draw here,
// as they draw through EGL on the desktop.
#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include "engine/core/Log.h"
#include "engine/render/OffscreenTarget.h"

namespace engine {

struct OffscreenTarget::Context {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GLuint framebuffer = 0;
    GLuint colorTexture = 0;
    GLuint stencilBuffer = 0;
    int width = 0;
    int height = 0;

    ~Context() {
        if (context) {
            makeCurrent();
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteTextures(1, &colorTexture);
            glDeleteRenderbuffers(1, &stencilBuffer);
            emscripten_webgl_destroy_context(context);
        }
    }
    void makeCurrent() const { emscripten_webgl_make_context_current(context); }
};

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height) {
    auto web = std::make_unique<Context>();
    web->width = width;
    web->height = height;
    const auto fail = [](const char* why) {
        logError("offscreen target: %s", why);
        return std::unique_ptr<OffscreenTarget>();
    };
    if (width <= 0 || height <= 0)
        return fail("the frame size must be positive");
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.antialias = false;
    attributes.depth = false;
    attributes.majorVersion = 1;
    web->context = emscripten_webgl_create_context("#canvas", &attributes);
    if (web->context <= 0) {
        web->context = 0;
        return fail("the page gives no WebGL context");
    }
    web->makeCurrent();

    // The frame lives in a texture with a stencil buffer beside it, for the clipping nodes.
    glGenTextures(1, &web->colorTexture);
    glBindTexture(GL_TEXTURE_2D, web->colorTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &web->stencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, web->stencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glGenFramebuffers(1, &web->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, web->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, web->colorTexture,
                           0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              web->stencilBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return fail("WebGL refuses an RGBA framebuffer with a stencil buffer");
    return std::unique_ptr<OffscreenTarget>(new OffscreenTarget(std::move(web)));
}

OffscreenTarget::OffscreenTarget(std::unique_ptr<Context> context) : context_(std::move(context)) {}

OffscreenTarget::~OffscreenTarget() = default;

void OffscreenTarget::beginFrame() {
    bindForReading();
}

void OffscreenTarget::endFrame() {
    glFlush();
}

void OffscreenTarget::waitUntilDrawn() {
    context_->makeCurrent();
    glFinish();
}

Size OffscreenTarget::pixelSize() const {
    return {static_cast<float>(context_->width), static_cast<float>(context_->height)};
}

const char* OffscreenTarget::rendererName() const {
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

void OffscreenTarget::bindForReading() {
    context_->makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer);
}

}  // namespace engine
