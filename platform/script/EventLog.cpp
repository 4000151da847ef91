/*
 * Stamps what the game reports, keeps it in memory and, while a file is open, writes it out as one
 * JSON line. An event goes to the file first, then into the list, then to the listener. The two
 * queries scan the list from the index the last mark() left, so they see what was recorded since
 * then.
 */
#include "EventLog.h"

#include <cmath>

namespace script {

EventLog::EventLog() = default;

EventLog::~EventLog() {
    if (file_)
        std::fclose(file_);
}

bool EventLog::openFile(const std::string& path) {
    if (file_)
        std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void EventLog::record(const std::string& type, engine::Json fields) {
    Event event;
    // Rounded to the microsecond so that two replays print the same text.
    event.t = clock_ ? static_cast<double>(std::llround(clock_() * 1e6)) / 1e6 : 0;
    event.type = type;
    // Anything but an object becomes an empty one, since the loop over keys below needs an object.
    event.fields = fields.is_object() ? std::move(fields) : engine::Json::object();
    if (file_) {
        engine::Json line = engine::Json::object();
        line["t"] = event.t;
        line["type"] = event.type;
        // These come after "t" and "type", so a field with either name replaces the stamped value
        // in the line.
        for (auto it = event.fields.begin(); it != event.fields.end(); ++it) {
            line[it.key()] = it.value();
        }
        // A log line may quote the bytes of a damaged file: they are written replaced, not thrown.
        const std::string text = line.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
        std::fprintf(file_, "%s\n", text.c_str());
        std::fflush(file_);
    }
    events_.push_back(std::move(event));
    // The listener gets a reference into events_, which a later record() can invalidate by growing
    // the vector.
    if (listener_)
        listener_(events_.back());
}

namespace {
// Strings lose their JSON quotes and other values become JSON text, so the number 3 equals "3".
std::string asText(const engine::Json& value) {
    return value.is_string() ? value.get<std::string>()
                             : value.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}
}  // namespace

bool EventLog::seenSinceMark(const std::string& type, const std::string& field,
                             const std::string& value) const {
    for (size_t i = windowStart_; i < events_.size(); ++i) {
        const Event& event = events_[i];
        if (event.type != type)
            continue;
        auto it = event.fields.find(field);
        if (it != event.fields.end() && asText(*it) == value)
            return true;
    }
    return false;
}

std::vector<std::string> EventLog::valuesSinceMark(const std::string& type,
                                                   const std::string& field) const {
    std::vector<std::string> values;
    for (size_t i = windowStart_; i < events_.size(); ++i) {
        const Event& event = events_[i];
        if (event.type != type)
            continue;
        auto it = event.fields.find(field);
        if (it != event.fields.end())
            values.push_back(asText(*it));
    }
    return values;
}

}  // namespace script
