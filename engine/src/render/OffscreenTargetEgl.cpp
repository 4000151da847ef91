// The offscreen target's context on the desktop: EGL with no window and no display, surfaceless
// where Mesa offers it.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

#include "engine/render/OffscreenTarget.h"

#include "engine/core/Log.h"

namespace engine {

// Owns the context and the surface, but not the display. A half-built one can be destroyed at any
// point of create, because handles that were never made are skipped.
struct OffscreenTarget::Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;  // a 1 x 1 pbuffer where surfaceless is not offered

    ~Context() {
        if (context != EGL_NO_CONTEXT) {
            // EGL puts off destroying a context that is still current, so it is released first.
            // This leaves the thread with no current context, and another target has to make its
            // own current again, as bindForReading does.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
        // The display stays initialised: EGL hands every target of the process the same one,
        // and terminating it would end the contexts of the other targets too.
        if (surface != EGL_NO_SURFACE)
            eglDestroySurface(display, surface);
    }
    bool makeCurrent() const { return eglMakeCurrent(display, surface, surface, context); }
};

namespace {

// Matches whole names only. Looking for "AB" in "ABC AB", the hit at 0 is followed by C and
// rejected; the search goes on one character later and accepts the hit at 4, which has a space
// before it and the end of the list after it.
bool hasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        if (starts && (at[length] == ' ' || at[length] == '\0'))
            return true;
    }
    return false;
}

EGLDisplay openDisplay(bool& surfaceless) {
    // EGL answers null here when it has no client extensions, which hasExtension takes as an empty
    // list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    surfaceless = false;
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
                surfaceless = true;
                return display;
            }
        }
    }
    // Reached when the surfaceless platform is missing or will not initialise. The flag is still
    // false, so create looks for another way to do without a surface.
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr))
        return display;
    return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height) {
    auto egl = std::make_unique<Context>();
    // The error is read while the return value is being made, before the destructors of create's
    // locals run their own EGL calls and could replace it.
    auto fail = [](const char* what) {
        logError("offscreen target: %s (EGL error 0x%x)", what, eglGetError());
        return nullptr;
    };
    if (width <= 0 || height <= 0)
        return fail("the frame size must be positive");

    bool surfaceless = false;
    egl->display = openDisplay(surfaceless);
    if (egl->display == EGL_NO_DISPLAY)
        return fail("EGL offers no display");
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return fail("EGL offers no OpenGL ES");
    // The pbuffer bit is asked for by name because EGL otherwise looks for configurations that can
    // draw to a window.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // Finding no match is not an error to EGL: the call succeeds with a count of 0, so both are
    // checked.
    if (!eglChooseConfig(egl->display, configAttributes, &config, 1, &configCount) ||
        configCount == 0) {
        return fail("EGL has no RGBA8 OpenGL ES 2.0 configuration");
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    egl->context = eglCreateContext(egl->display, config, EGL_NO_CONTEXT, contextAttributes);
    if (egl->context == EGL_NO_CONTEXT)
        return fail("EGL cannot make an OpenGL ES 2.0 context");
    const bool noSurfaceNeeded =
        surfaceless ||
        hasExtension(eglQueryString(egl->display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    if (!noSurfaceNeeded) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        egl->surface = eglCreatePbufferSurface(egl->display, config, pbufferAttributes);
        if (egl->surface == EGL_NO_SURFACE)
            return fail("EGL cannot make a pbuffer");
    }
    if (!egl->makeCurrent())
        return fail("EGL cannot make the context current");
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget(std::move(egl)));
    // GL lists its extensions only while a context is current, so this has to follow makeCurrent.
    const bool packDepth = hasExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                                        "GL_OES_packed_depth_stencil");
    if (!target->makeFrame(width, height, packDepth))
        return fail("the GL driver refuses an RGBA framebuffer with a stencil buffer");
    return target;
}

OffscreenTarget::OffscreenTarget(std::unique_ptr<Context> context) : context_(std::move(context)) {}

// The GL names belong to this target's context, which must be current when they are deleted. The
// context itself goes afterwards, when context_ is destroyed after this body.
OffscreenTarget::~OffscreenTarget() {
    makeCurrent();
    deleteFrame();
}

void OffscreenTarget::makeCurrent() const {
    context_->makeCurrent();
}

}  // namespace engine
