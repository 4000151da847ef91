/*
 * Formats printf-style messages and passes each finished line to stderr, to an installed sink, or
 * to both. The two outputs are switched separately, and their state lives in function-local
 * statics, which are ready even when something logs during static initialisation.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {
LogSink& sink() {
    static LogSink instance;
    return instance;
}
bool& toStderr() {
    static bool enabled = true;
    return enabled;
}
std::string format(const char* fmt, va_list args) {
    va_list copy;
    // The measuring pass uses up the list it is given, so it gets a copy and args stays fresh for
    // the second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length <= 0)
        return {};
    // One more than the length, for the terminating null that vsnprintf writes and the returned
    // string leaves out.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}
}  // namespace

const char* logTag(LogPriority priority) {
    switch (priority) {
        case LogPriority::Debug:
            return "D";
        case LogPriority::Info:
            return "I";
        case LogPriority::Warning:
            return "W";
        case LogPriority::Error:
            return "E";
    }
    return "?";
}

// The line is only a view, and from logDebug and logError it points into a temporary string, so a
// sink that keeps the text must copy it.
void log(LogPriority priority, std::string_view line) {
    if (toStderr()) {
        std::fprintf(stderr, "%s/twenty: %.*s\n", logTag(priority), static_cast<int>(line.size()),
                     line.data());
    }
    if (sink())
        sink()(priority, line);
}

void logDebug(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    log(LogPriority::Debug, format(fmt, args));
    va_end(args);
}

void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    log(LogPriority::Error, format(fmt, args));
    va_end(args);
}

// Returns the sink that was in place, so a caller can put it back later; an empty one turns this
// output off.
LogSink setLogSink(LogSink newSink) {
    return std::exchange(sink(), std::move(newSink));
}
void setLogToStderr(bool enabled) {
    toStderr() = enabled;
}

}  // namespace engine
