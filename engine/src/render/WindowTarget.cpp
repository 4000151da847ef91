#include "engine/render/WindowTarget.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InputLimits.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "media/ImageDecoder.h"
// Last: on X11 it brings Xlib, whose macros would clash with the names above.
#include <SDL_syswm.h>

namespace engine {
namespace {
// Polls (about a second) in which a switch of the whole screen may still resize the window.
constexpr int kSizeChecksAfterSwitch = 60;

// SDL's size of the window, in points.
Size sdlPoints(SDL_Window* window) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// SDL's size of the drawable, in pixels.
Size sdlPixels(SDL_Window* window) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// The window's size in points as the windowing system has it. On an X server SDL takes a
// switch to the whole screen as done at once, although without a window manager nobody grants
// it and the window keeps its size; the server itself knows.
Size systemPoints(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width,
                         &height, &border, &depth) &&
            width > 0 && height > 0) {
            return {static_cast<float>(width), static_cast<float>(height)};
        }
    }
#endif
    return sdlPoints(window);
}
}  // namespace

// Exists only once SDL video has started, so the destructor's quit matches one successful start.
// The context goes before its window, and both before the video subsystem.
struct WindowTarget::Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    ~Window() {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<WindowTarget> WindowTarget::create(const std::string& title, int width,
                                                   int height) {
    // Touch screens deliver fingers; the copies SDL would also make as mouse events would
    // press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("window: SDL video cannot start: %s", SDL_GetError());
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    // SDL reads these attributes when it makes the window and the context, so setting them any
    // later would have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The width and height are in screen points. With high DPI allowed the drawable can be larger,
    // for instance 1600 x 1200 pixels for an 800 x 600 window, which is why pixelSize and toPixels
    // exist.
    window->window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->window) {
        logError("window: SDL cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    window->context = SDL_GL_CreateContext(window->window);
    if (!window->context) {
        logError("window: no OpenGL ES 2.0 context: %s", SDL_GetError());
        return nullptr;
    }
    // Applies to the current context, which SDL_GL_CreateContext has just made this one.
    SDL_GL_SetSwapInterval(1);
    auto target = std::unique_ptr<WindowTarget>(new WindowTarget(std::move(window)));
    target->updateFrameSize();
    return target;
}

WindowTarget::WindowTarget(std::unique_ptr<Window> window) : window_(std::move(window)) {}

WindowTarget::~WindowTarget() = default;

void WindowTarget::beginFrame() {
    bindForReading();
}

// After the swap the back buffer's contents are undefined, so a frame has to be read before this
// call.
void WindowTarget::endFrame() {
    SDL_GL_SwapWindow(window_->window);
}

// The swap interval belongs to the current context, so this window's context is made current
// first.
void WindowTarget::setVsync(bool enabled) {
    SDL_GL_MakeCurrent(window_->window, window_->context);
    SDL_GL_SetSwapInterval(enabled ? 1 : 0);
}

void WindowTarget::setFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0))
        logError("window: cannot %s the whole screen: %s", fullscreen ? "fill" : "leave",
                 SDL_GetError());
    updateFrameSize();
    sizeChecksLeft_ = kSizeChecksAfterSwitch;
}

bool WindowTarget::isFullscreen() const {
    // The desktop flag includes the bit of plain fullscreen, so a non-zero result covers both
    // kinds.
    return (SDL_GetWindowFlags(window_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowTarget::setMinimumSize(int width, int height) {
    SDL_SetWindowMinimumSize(window_->window, width, height);
}

bool WindowTarget::setIcon(const std::string& assetPath) {
    // The icon is a picture from the install like any other, held to the same limits (SDL
    // keeps the straight colours an icon needs, where the game's decoder premultiplies them).
    const FileRead read = Engine::get().files().readAsset(assetPath, limits::kMostPictureBytes);
    const std::optional<std::string> refused =
        read ? pictureRefused(asBytes(read.bytes)) : std::optional<std::string>(read.why());
    SDL_RWops* source =
        refused ? nullptr
                : SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size()));
    SDL_Surface* icon = source ? IMG_Load_RW(source, 1) : nullptr;
    if (!icon) {
        logError("window: cannot read the icon %s: %s", assetPath.c_str(),
                 refused ? refused->c_str() : IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_->window, icon);
    SDL_FreeSurface(icon);
    return true;
}

// Framebuffer 0 is the window itself. Binding it here keeps a frame or a readback from going to a
// framebuffer that was left bound.
void WindowTarget::bindForReading() {
    SDL_GL_MakeCurrent(window_->window, window_->context);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void WindowTarget::updateFrameSize() {
    // SDL's pixels per point (HiDPI) apply to the size the window really has.
    const Size points = sdlPoints(window_->window);
    const Size pixels = sdlPixels(window_->window);
    const Size real = systemPoints(window_->window);
    const Size now = points.width > 0 && points.height > 0
                         ? Size{real.width * pixels.width / points.width,
                                real.height * pixels.height / points.height}
                         : pixels;
    if (now.width == pixels_.width && now.height == pixels_.height)
        return;
    pixels_ = now;
    // A new size draws again: the last picture was laid out for the old one.
    Engine::get().director().setFrameSize(pixels_);
    Engine::get().director().setNeedsRedraw();
}

Vec2 WindowTarget::toPixels(float x, float y) const {
    // SDL's events give points of the real window; only the ratio of SDL's sizes is needed.
    const Size points = sdlPoints(window_->window);
    const Size pixels = sdlPixels(window_->window);
    if (points.width <= 0 || points.height <= 0)
        return {x, y};
    return {x * pixels.width / points.width, y * pixels.height / points.height};
}

// Passes on changes rather than events: a minimise followed by both of SDL's background events
// calls appEvents_ once. Going to the background cancels held fingers, since their releases may
// never arrive, and coming back asks for a new frame. The state is updated before the callback
// runs.
void WindowTarget::report(AppEvent event) {
    if (event != AppEvent::Quit) {
        const bool background = event == AppEvent::Background;
        if (background == inBackground_)
            return;  // minimise and background come in pairs
        inBackground_ = background;
        if (!background)
            Engine::get().director().setNeedsRedraw();
        if (background)
            input_.cancelAll();
    } else {
        // Quitting only sets this flag and tells appEvents_; the window stays open.
        quitRequested_ = true;
    }
    if (appEvents_)
        appEvents_(event);
}

void WindowTarget::pollEvents() {
    if (sizeChecksLeft_ > 0) {
        --sizeChecksLeft_;
        updateFrameSize();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                report(AppEvent::Quit);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                report(AppEvent::Background);
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                report(AppEvent::Foreground);
                break;
            case SDL_WINDOWEVENT:
                // Whatever SDL says changed, the window's real size may have (a window
                // manager's resize to a size SDL already believed reports no size change).
                updateFrameSize();
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                        // What the window showed may be gone: draw it again.
                        Engine::get().director().setNeedsRedraw();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        report(AppEvent::Background);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        report(AppEvent::Foreground);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (event.button.button != SDL_BUTTON_LEFT ||
                    event.button.which == SDL_TOUCH_MOUSEID)
                    break;
                const Vec2 at = toPixels(static_cast<float>(event.button.x),
                                         static_cast<float>(event.button.y));
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    input_.mouseDown(at);
                } else {
                    input_.mouseUp(at);
                }
                break;
            }
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID)
                    break;
                input_.mouseMove(toPixels(static_cast<float>(event.motion.x),
                                          static_cast<float>(event.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions come as fractions of the window as SDL sizes it.
                const Size points = sdlPoints(window_->window);
                const Vec2 at =
                    toPixels(event.tfinger.x * points.width, event.tfinger.y * points.height);
                const std::int64_t id = event.tfinger.fingerId;
                if (event.type == SDL_FINGERDOWN) {
                    input_.fingerDown(id, at);
                } else if (event.type == SDL_FINGERMOTION) {
                    input_.fingerMove(id, at);
                } else {
                    input_.fingerUp(id, at);
                }
                break;
            }
            case SDL_KEYDOWN: {
                if (event.key.repeat)
                    break;
                const SDL_Keycode key = event.key.keysym.sym;
                const Uint16 modifiers = event.key.keysym.mod;
                if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
                    input_.backKey();
                } else if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) &&
                                               (modifiers & KMOD_ALT))) {
                    setFullscreen(!isFullscreen());
                } else if (key >= SDLK_a && key <= SDLK_z &&
                           !(modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) && letterKeys_) {
                    letterKeys_(static_cast<char>(key));
                }
                break;
            }
            default:
                break;
        }
    }
    input_.deliverNext();
}

}  // namespace engine
