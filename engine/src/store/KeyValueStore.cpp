/*
 * Keeps booleans and integers by key in memory and saves them all to one text file. The first
 * access takes the folder's lock and then loads the file; later reads and writes touch only
 * memory. A changed value marks the store pending, and a flush writes the whole file anew, with
 * finishFlush settling the outcome. When the lock is not to be had, the store goes on working from
 * memory and saves nothing. Problems reach the game through a handler, calls through an observer.
 */
#include "engine/store/KeyValueStore.h"

#include <cassert>
#include <charconv>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/InputLimits.h"
#include "engine/core/Log.h"
#include "store/AtomicFile.h"
#include "store/FolderLock.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "# Twenty Tricks progress";
constexpr std::string_view kEndPrefix = "# end ";
constexpr std::string_view kTrue = "bool:true";
constexpr std::string_view kFalse = "bool:false";
constexpr std::string_view kIntegerPrefix = "int:";
constexpr const char* kFileName = "store.txt";

// A key must survive the round trip through one "key=value" line.
bool isValidKey(std::string_view key) {
    // A leading '#' would look like the header or end line, and parseEntry splits at the first
    // '=', so a key "a=b" would come back as "a".
    return !key.empty() && key.front() != '#' &&
           key.find_first_of("=\n\r") == std::string_view::npos;
}

// The whole text must be a number that fits an int: "-12" passes, while "12x", an empty text and
// an overflowing number give nothing.
std::optional<int> parseInteger(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace

// Only the pointer is kept, and the folder is asked for at the first use of path(), so the
// FileUtils must still exist then.
KeyValueStore::KeyValueStore(const FileUtils& files) : files_(&files) {}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {}

KeyValueStore::~KeyValueStore() {
    flushPending();
}  // the folder's lock goes with the store

const std::string& KeyValueStore::path() {
    if (path_.empty() && files_)
        path_ = files_->writablePath() + kFileName;
    return path_;
}

// The stored kind is not checked: an integer reads as true unless it is 0, and getInt reads a
// stored true as 1.
bool KeyValueStore::getBool(std::string_view key, bool fallback) {
    const Entry* entry = find(key);
    return entry ? entry->value != 0 : fallback;
}

int KeyValueStore::getInt(std::string_view key, int fallback) {
    const Entry* entry = find(key);
    return entry ? entry->value : fallback;
}

// The observer hears of the call even when the value was stored already and nothing became
// pending.
void KeyValueStore::setBool(std::string_view key, bool value) {
    set(key, Kind::Boolean, value ? 1 : 0);
    notify(StoreEventKind::SetBool, key, value ? 1 : 0);
}

void KeyValueStore::setInt(std::string_view key, int value) {
    set(key, Kind::Integer, value);
    notify(StoreEventKind::SetInt, key, value);
}

void KeyValueStore::flush() {
    // Without loading first, a flush before any read would replace the saved file with an empty
    // one.
    ensureLoaded();
    if (savesNothing_) {
        notify(StoreEventKind::Flush, {}, 0);  // the copy that holds the folder saves
        return;
    }
    // The reader sets aside a file past its limit: writing one would lose the whole progress at
    // the next start. The file on disk stays as it was.
    std::string text = serialise();
    // Returns with pending_ untouched, since nothing was written.
    if (text.size() > limits::kMostStoreBytes) {
        if (!tooLargeReported_) {
            tooLargeReported_ = true;
            logError(
                "store: the progress takes %zu bytes, over the limit of %ju; %s is kept as "
                "it was and this copy saves nothing more",
                text.size(), limits::kMostStoreBytes, path().c_str());
        }
        raise(StoreProblem::CannotSave);
        notify(StoreEventKind::Flush, {}, 0);
        return;
    }
    // Cleared before the write, because the callback may run before the call returns and sets it
    // again on failure. A value set while the browser is still storing the file also sets it, and
    // a later success does not clear that.
    pending_ = false;
    // The browser tells of a kept file later; by then this store may be gone.
    replaceFileAtomically(path(), text,
                          [this, alive = std::weak_ptr<bool>(alive_)](const std::string& error) {
                              // alive_ goes with the store, so an expired pointer means `this`
                              // must not be touched.
                              if (!alive.expired())
                                  finishFlush(error);
                          });
}

void KeyValueStore::finishFlush(const std::string& error) {
    if (error.empty()) {
        // After a success the next failure is logged again.
        writeFailureReported_ = false;
    } else {
        pending_ = true;
        if (!writeFailureReported_) {
            // Once is enough: the game keeps playing from memory and later flushes try again.
            writeFailureReported_ = true;
            logError("store: %s; progress is kept in memory only", error.c_str());
        }
        raise(StoreProblem::CannotSave);
    }
    notify(StoreEventKind::Flush, {}, error.empty() ? 1 : 0);
}

void KeyValueStore::flushPending() {
    if (pending_)
        flush();
}

// Hands back the previous observer, so a caller can restore it later.
KeyValueStore::Observer KeyValueStore::setObserver(Observer observer) {
    return std::exchange(observer_, std::move(observer));
}

void KeyValueStore::setProblemHandler(ProblemHandler handler) {
    problemHandler_ = std::move(handler);
    // Problems met before there was a handler are told now; raise skips those already told, even
    // to an earlier handler.
    for (StoreProblem problem : {StoreProblem::InUseByAnotherCopy, StoreProblem::CannotSave}) {
        if (met_[static_cast<int>(problem)])
            raise(problem);
    }
}

bool KeyValueStore::isInUseElsewhere() {
    ensureLoaded();
    return inUseElsewhere_;
}

void KeyValueStore::raise(StoreProblem problem) {
    const auto index = static_cast<size_t>(problem);
    met_[index] = true;
    if (told_[index] || !problemHandler_)
        return;
    // Marked before the call, so a handler that calls back into the store is not told the same
    // problem twice.
    told_[index] = true;
    problemHandler_(problem);
}

void KeyValueStore::ensureLoaded() {
    if (loaded_)
        return;
    // Set first, so a problem handler that reads the store from within raise does not start the
    // loading again.
    loaded_ = true;
    // The lock comes before the reading: once it is held, no other copy that heeds it can save
    // between this load and a later flush.
    lock_ = std::make_unique<FolderLock>(path() + ".lock");
    if (lock_->state() == FolderLock::State::HeldElsewhere) {
        inUseElsewhere_ = true;
        savesNothing_ = true;
        logError("store: %s is in use by another copy of the game; this copy saves nothing",
                 path().c_str());
        raise(StoreProblem::InUseByAnotherCopy);
    } else if (lock_->state() == FolderLock::State::Failed) {
        // Without the lock another copy may be saving unseen: writing would overwrite its wins.
        savesNothing_ = true;
        logError("store: %s; this copy saves nothing, progress is kept in memory only",
                 lock_->why().c_str());
        raise(StoreProblem::CannotSave);
    }
    // Runs even when this copy may not save, so play still starts from the progress on disk.
    load();
}

void KeyValueStore::load() {
    // A saved game is a few hundred bytes; anything near the limit is not one.
    const FileRead read = readRegularFile(path(), limits::kMostStoreBytes);
    switch (read.fault) {
        // No file yet is the normal first start, so nothing is logged and the entries stay empty.
        case FileRead::Fault::Missing:
            return;
        case FileRead::Fault::Unreadable:
            logError("store: cannot read %s; starting from defaults", path().c_str());
            return;
        case FileRead::Fault::NotRegular:
            moveAside("is not a regular file");
            return;
        case FileRead::Fault::TooLarge:
            moveAside(("is over the limit of " + std::to_string(limits::kMostStoreBytes) + " bytes")
                          .c_str());
            return;
        case FileRead::Fault::None:
            break;
    }
    const std::string& text = read.bytes;

    // Parsing is all or nothing: one bad line rejects the file, and no half-read progress is taken
    // over.
    if (std::optional<Entries> read = parse(text)) {
        entries_ = std::move(*read);
        return;
    }
    moveAside(text.empty() ? "is empty" : "is damaged or cut off");
}

std::optional<KeyValueStore::Entries> KeyValueStore::parse(std::string_view text) {
    std::vector<std::string_view> lines;
    bool lastLineClosed = true;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        // Without a newline the length is npos, which takes the rest of the text as the last line.
        lines.push_back(text.substr(0, newline));
        if (newline == std::string_view::npos) {
            lastLineClosed = false;
            break;
        }
        text.remove_prefix(newline + 1);
    }
    if (lines.empty())
        return std::nullopt;

    std::span<const std::string_view> entryLines = lines;
    // A file without the header is accepted as bare entries, with no count to check and the last
    // line free to end without a newline.
    if (lines.front() == kHeader) {
        // Written by the store: every line closed, and the last one counts the entries, so a
        // file cut off anywhere is caught.
        if (!lastLineClosed || lines.size() < 2 || !lines.back().starts_with(kEndPrefix))
            return std::nullopt;
        // Header, two entries and "# end 2" make 4 lines; subspan(1, 2) leaves the two entries.
        entryLines = entryLines.subspan(1, lines.size() - 2);
        const std::optional<int> count = parseInteger(lines.back().substr(kEndPrefix.size()));
        // A negative count becomes a huge size_t and so never matches.
        if (!count || static_cast<size_t>(*count) != entryLines.size())
            return std::nullopt;
    }
    Entries entries;
    for (std::string_view line : entryLines) {
        if (!parseEntry(line, &entries))
            return std::nullopt;
    }
    return entries;
}

bool KeyValueStore::parseEntry(std::string_view line, Entries* entries) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    // A key that appears twice makes the file invalid, rather than letting one value win silently.
    if (!isValidKey(key) || entries->contains(key))
        return false;
    if (value == kTrue || value == kFalse) {
        entries->emplace(key, Entry{Kind::Boolean, value == kTrue ? 1 : 0});
        return true;
    }
    if (!value.starts_with(kIntegerPrefix))
        return false;
    const std::optional<int> number = parseInteger(value.substr(kIntegerPrefix.size()));
    if (number)
        entries->emplace(key, Entry{Kind::Integer, *number});
    return number.has_value();
}

// Takes the first free number: with ".corrupt-1" present the file becomes ".corrupt-2", so earlier
// ones are not overwritten. An error while checking counts as not existing, which ends the search.
void KeyValueStore::moveAside(const char* reason) {
    std::error_code error;
    for (int n = 1;; ++n) {
        const std::string aside = path() + ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(aside, error))
            continue;
        std::filesystem::rename(path(), aside, error);
        if (error) {
            logError("store: %s %s; starting from defaults (it could not be moved aside: %s)",
                     path().c_str(), reason, error.message().c_str());
        } else {
            logError("store: %s %s; starting from defaults, the old file is kept as %s",
                     path().c_str(), reason, aside.c_str());
        }
        return;
    }
}

void KeyValueStore::set(std::string_view key, Kind kind, int value) {
    // Debug builds stop here; with asserts compiled out the write is logged and dropped.
    assert(isValidKey(key) && "store keys are non-empty and hold no '=', newline or leading '#'");
    if (!isValidKey(key)) {
        logError("store: ignored a write to the key \"%.*s\", which cannot be saved",
                 static_cast<int>(key.size()), key.data());
        return;
    }
    ensureLoaded();
    const auto found = entries_.find(key);
    // A key may change its kind; the new entry replaces the old one whole.
    if (found == entries_.end()) {
        entries_.emplace(key, Entry{kind, value});
    } else if (found->second.kind != kind || found->second.value != value) {
        found->second = Entry{kind, value};
    } else {
        return;  // Already stored: nothing new to flush.
    }
    pending_ = true;
}

const KeyValueStore::Entry* KeyValueStore::find(std::string_view key) {
    ensureLoaded();
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

// Must stay in step with parse, which checks the header, the closing newline of each line and the
// final count. One true value under "sound" gives the header, "sound=bool:true" and "# end 1".
std::string KeyValueStore::serialise() const {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, entry] : entries_) {
        text += key;
        text += '=';
        if (entry.kind == Kind::Boolean) {
            text += entry.value ? kTrue : kFalse;
        } else {
            text += kIntegerPrefix;
            text += std::to_string(entry.value);
        }
        text += '\n';
    }
    text += kEndPrefix;
    text += std::to_string(entries_.size());
    text += '\n';
    return text;
}

// Flush events carry an empty key, and a value of 1 when the file was kept or 0 when it was not.
void KeyValueStore::notify(StoreEventKind kind, std::string_view key, int value) const {
    if (observer_)
        observer_({kind, key, value});
}

}  // namespace engine
