// The event log's wiring: connects every observer of the engine (scenes, touches, the back key,
// the store, audio, timelines, labels, log lines, message boxes, advertising) to one event log,
// and disconnects them again when it goes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "script/EventLog.h"

namespace engine {
class Engine;
}

namespace shell {

class HostLog {
  public:
    HostLog(engine::Engine& engine, script::EventLog& events);
    ~HostLog();
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;

    /// The background track playing now, or "" when none.
    const std::string& playingMusic() const;

    /// Also told of every scene that enters the stage, after its line is recorded.
    void setSceneListener(std::function<void(const std::string& sceneClass)> listener) {
        sceneListener_ = std::move(listener);
    }
    /// Also told of every log line's priority, after its line is recorded.
    void setLogListener(std::function<void(engine::LogPriority)> listener) {
        logListener_ = std::move(listener);
    }

  private:
    class AudioLog;
    engine::Engine& engine_;
    script::EventLog& events_;
    std::unique_ptr<AudioLog> audio_;
    std::function<void(const std::string&)> sceneListener_;
    std::function<void(engine::LogPriority)> logListener_;
};

}  // namespace shell
