// The offscreen target in the browser: a framebuffer in a WebGL context of the page's canvas,
// which the page never shows. The headless runner and the play scripts' screenshots draw here,
// as they draw through EGL on the desktop.
#include <emscripten/html5.h>

#include "engine/core/Log.h"
#include "engine/render/OffscreenTarget.h"

namespace engine {

struct OffscreenTarget::Context {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;

    ~Context() {
        if (context)
            emscripten_webgl_destroy_context(context);
    }
    void makeCurrent() const { emscripten_webgl_make_context_current(context); }
};

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height) {
    auto web = std::make_unique<Context>();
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
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget(std::move(web)));
    if (!target->makeFrame(width, height, false))
        return fail("WebGL refuses an RGBA framebuffer with a stencil buffer");
    return target;
}

OffscreenTarget::OffscreenTarget(std::unique_ptr<Context> context) : context_(std::move(context)) {}

OffscreenTarget::~OffscreenTarget() {
    makeCurrent();
    deleteFrame();
}

void OffscreenTarget::makeCurrent() const {
    context_->makeCurrent();
}

}  // namespace engine
