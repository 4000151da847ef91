// Opening the sound device: the same on every platform for real sound; the silent device is
// the platform's own (AudioDevice*.cpp).
#pragma once

#include <string>

namespace engine {

/// Opens the audio subsystem on `driver` (null: SDL's own choice) and the mixer on it; false
/// with the reason in `why`.
bool openDevice(const char* driver, std::string* why);

/// Opens a mixer that plays nothing aloud but keeps time and state as a real one does.
bool openSilentDevice(std::string* why);

}  // namespace engine
