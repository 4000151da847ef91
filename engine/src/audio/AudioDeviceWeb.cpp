// The silent device in the browser: the page has no threads for SDL's dummy driver, so the
// real Web Audio device opens and every mixed buffer is cleared before it is played.
#include <SDL_mixer.h>

#include <cstring>

#include "audio/AudioDevice.h"

namespace engine {

bool openSilentDevice(std::string* why) {
    if (!openDevice(nullptr, why))
        return false;
    Mix_SetPostMix([](void*, Uint8* stream, int length) { std::memset(stream, 0, length); },
                   nullptr);
    return true;
}

}  // namespace engine
