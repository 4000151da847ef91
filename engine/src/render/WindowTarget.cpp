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

namespace engine {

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
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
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

void WindowTarget::endFrame() {
    SDL_GL_SwapWindow(window_->window);
}

Size WindowTarget::pixelSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_->window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void WindowTarget::setVsync(bool enabled) {
    SDL_GL_MakeCurrent(window_->window, window_->context);
    SDL_GL_SetSwapInterval(enabled ? 1 : 0);
}

void WindowTarget::setFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0))
        logError("window: cannot %s the whole screen: %s", fullscreen ? "fill" : "leave",
                 SDL_GetError());
    updateFrameSize();
}

bool WindowTarget::isFullscreen() const {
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

void WindowTarget::bindForReading() {
    SDL_GL_MakeCurrent(window_->window, window_->context);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void WindowTarget::updateFrameSize() {
    Engine::get().director().setFrameSize(pixelSize());
}

Vec2 WindowTarget::toPixels(float x, float y) const {
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(window_->window, &pointsWide, &pointsHigh);
    const Size pixels = pixelSize();
    if (pointsWide <= 0 || pointsHigh <= 0)
        return {x, y};
    return {x * pixels.width / static_cast<float>(pointsWide),
            y * pixels.height / static_cast<float>(pointsHigh)};
}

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
        quitRequested_ = true;
    }
    if (appEvents_)
        appEvents_(event);
}

void WindowTarget::pollEvents() {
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
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        updateFrameSize();
                        break;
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
                // Finger positions come as fractions of the window.
                const Size pixels = pixelSize();
                const Vec2 at{event.tfinger.x * pixels.width, event.tfinger.y * pixels.height};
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
