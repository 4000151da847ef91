#include "shell/SessionRecorder.h"

#include <cmath>

#include "script/EventLog.h"

namespace shell {
namespace {
// Design coordinates as the script reader gives them back, to the last bit of the float.
std::string point(const engine::Json& fields) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g,%.9g", fields["x"].get<double>(),
                  fields["y"].get<double>());
    return text;
}
}  // namespace

std::string recordingOptions(long seed, bool chinese, const std::string& start) {
    std::string line = "--seed " + std::to_string(seed) + " --lang " + (chinese ? "zh" : "en");
    if (!start.empty())
        line += " --start " + start;
    return line;
}

SessionRecorder::~SessionRecorder() {
    if (file_)
        std::fclose(file_);
}

bool SessionRecorder::open(const std::string& path, const std::string& options) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_)
        return false;
    std::fprintf(file_,
                 "# A session played in the window, recorded by twenty-tricks --record.\n"
                 "# Replay: twenty-tricks --headless --script %s (with a copy of the save\n"
                 "# folder the session started from, when it matters: --save-dir DIR)\n"
                 "# options: %s\n",
                 path.c_str(), options.c_str());
    std::fflush(file_);
    return true;
}

void SessionRecorder::onEvent(const script::Event& event) {
    if (!file_)
        return;
    const auto frame = static_cast<std::int64_t>(std::llround(event.t * 60.0));
    if (event.type == "key") {
        write(frame, "back");
        return;
    }
    if (event.type != "touch")
        return;
    const std::string phase = event.fields["phase"].get<std::string>();
    const std::string finger = " finger " + std::to_string(event.fields["finger"].get<int>());
    if (phase == "begin") {
        write(frame, "down " + point(event.fields) + finger);
    } else if (phase == "move") {
        write(frame, "move " + point(event.fields) + finger);
    } else if (phase == "end") {
        write(frame, "up " + point(event.fields) + finger);
    } else {
        // The window took the finger away (minimised while it was down): no button under it
        // may fire on the replay either.
        write(frame, "cancel " + point(event.fields) + finger);
    }
}

void SessionRecorder::write(std::int64_t frame, const std::string& command) {
    if (frame > scriptFrames_) {
        // Whole frames, printed so that rounding them back to frames gives the same count.
        std::fprintf(file_, "wait %.4f\n", static_cast<double>(frame - scriptFrames_) / 60.0);
        scriptFrames_ = frame;
    }
    std::fprintf(file_, "%s\n", command.c_str());
    std::fflush(file_);
    ++scriptFrames_;  // every finger command and back key is followed by one frame
}

}  // namespace shell
