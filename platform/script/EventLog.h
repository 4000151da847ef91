// What the game did, one JSON object a line: every event has the clock time "t" in seconds and
// a "type" (scene, touch, key, sound, music, store, timeline, label, log, messagebox, ads).
// Play scripts read it back for their expectations.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace script {

struct Event {
    double t = 0;
    std::string type;
    engine::Json fields;  // the other members of the line
};

class EventLog {
  public:
    EventLog();
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    /// Also writes every event to `path` as JSON lines; false when it cannot be opened.
    bool openFile(const std::string& path);
    /// The clock the events are stamped with (seconds).
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    /// Records one event of `type` with its fields (an object); its line reaches the file (the
    /// system's buffers) at once, so a killed game leaves a whole log up to its last event.
    void record(const std::string& type, engine::Json fields);
    /// Also told of every event just recorded (the window's session recorder).
    void setListener(std::function<void(const Event&)> listener) {
        listener_ = std::move(listener);
    }

    const std::vector<Event>& events() const { return events_; }
    /// Starts the window of events that the expectations look at here.
    void mark() { windowStart_ = events_.size(); }
    /// True when an event of `type` whose `field` equals `value` was recorded in the window.
    bool seenSinceMark(const std::string& type, const std::string& field,
                       const std::string& value) const;
    /// Every value of `field` among the window's events of `type` (for failure messages).
    std::vector<std::string> valuesSinceMark(const std::string& type,
                                             const std::string& field) const;

  private:
    std::vector<Event> events_;
    size_t windowStart_ = 0;
    std::function<double()> clock_;
    std::function<void(const Event&)> listener_;
    std::FILE* file_ = nullptr;
};

}  // namespace script
