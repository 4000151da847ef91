// The platform log: error and debug lines with a priority tag.
//
// Lines go to stderr by default. A sink can be installed (the play-script event log and tests
// use one) to see every line as it is written.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogPriority { Debug, Info, Warning, Error };

/// Returns the tag written in front of a line ("D", "I", "W", "E").
const char* logTag(LogPriority priority);

/// Writes one line to the platform log.
void log(LogPriority priority, std::string_view line);
/// printf-style convenience wrappers.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(LogPriority, std::string_view)>;
/// Installs an observer that sees every line after it is written; returns the previous one.
LogSink setLogSink(LogSink sink);
/// When false, lines are only passed to the sink (quiet tests). Default true.
void setLogToStderr(bool enabled);

}  // namespace engine
