// Collects the log lines of one priority while it lives, and keeps every line off stderr, so
// a test can check that a fault is reported exactly once and names its file.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace test_support {

class CapturedLog {
  public:
    /// Starts collecting the lines written at `priority`.
    explicit CapturedLog(engine::LogPriority priority) {
        engine::setLogToStderr(false);
        previous_ =
            engine::setLogSink([this, priority](engine::LogPriority line, std::string_view text) {
                if (line == priority)
                    lines_.emplace_back(text);
            });
    }
    ~CapturedLog() {
        engine::setLogSink(std::move(previous_));
        engine::setLogToStderr(true);
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    /// The lines collected so far, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    /// Forgets the lines collected so far.
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    engine::LogSink previous_;
};

}  // namespace test_support
