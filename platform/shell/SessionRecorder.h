// Writes what the player does in the window as a play script: every finger event and back key
// at its frame of the fixed clock, after an options line with the seed and the language, so
// that `--headless --script FILE` plays the very same session again. The window hands the game
// one such event a frame (see engine::WindowInput), which is what a script's commands do too.
//
// Each line reaches the file at once: a game that dies leaves the session up to its last event.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace script {
struct Event;
}

namespace shell {

class SessionRecorder {
  public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    /// Starts the script at `path` with its options line; false when it cannot be written.
    bool open(const std::string& path, const std::string& options);
    /// Hears one event of the event log; touches and back keys become commands.
    void onEvent(const script::Event& event);

  private:
    void write(std::int64_t frame, const std::string& command);

    std::FILE* file_ = nullptr;
    // Frames run on replay before the next command: the headless runner starts with one that
    // brings the first scene on stage, which the window's first frame does too.
    std::int64_t scriptFrames_ = 1;
};

/// The options line of a recording: "--seed N --lang en|zh", and "--start CLASS" when given.
std::string recordingOptions(long seed, bool chinese, const std::string& start);

}  // namespace shell
