// The silent device on the desktop: SDL's dummy driver, which mixes on a thread of its own.
#include "audio/AudioDevice.h"

namespace engine {

bool openSilentDevice(std::string* why) {
    return openDevice("dummy", why);
}

}  // namespace engine
