// Input handed to the window as SDL hands it over: events pushed on SDL's queue, which the
// window loop polls at its next frame.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

namespace test_support {

inline void push(const SDL_Event& event) {
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}

inline void pushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    push(event);
}

/// A left button pressed or released at (x, y) in window points, or the mouse moved there.
inline void pushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    if (type == SDL_MOUSEMOTION) {
        event.motion.type = type;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    push(event);
}

}  // namespace test_support
