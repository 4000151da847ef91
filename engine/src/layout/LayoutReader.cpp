// Contents, in the order of the file's sections
//   - Place: where in the layout text a value sits (a JSON pointer on error); the names of the
//     animated properties and easings
//   - Limits: what one read (a file and its sub-layouts) has taken of engine::limits
//   - LayoutDocument: the reading of one file (a sub-layout gets a document of its own): its
//     error lines and limit checks, and read (limits, top level, timelines, root, then
//     callbacks, autoplay, notice)
//   - timelines: their headers, their cues, the links between them
//   - nodes: readNode (loader, properties, member, selector, keyframes, children), sub-layouts
//   - properties: the node's values, applied by the loader of its kind; pictures
//   - targets: member binding and selector resolution
//   - keyframes: a node's animation, by timeline, by property track, by keyframe
//   - value readers: numbers, points, colours, texts, flags
//   - LayoutReader: the public entry points
#include "engine/layout/LayoutReader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutLimits.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "layout/LayoutJson.h"
#include "layout/Timeline.h"

namespace engine {
namespace {

// --- Place ---------------------------------------------------------------------------------------

/// A step into the layout text; lives on the stack, so paths cost nothing until an error.
struct Place {
    // Points at the Place that `operator/` was called on, which must outlive this one. A path of
    // several steps is therefore fine inside one expression, but a named Place must be one step
    // from another named one: the middle steps are temporaries that end with the statement.
    const Place* parent = nullptr;
    std::string_view key;  // empty: an array element
    size_t index = 0;

    Place operator/(std::string_view childKey) const { return {this, childKey, 0}; }
    Place operator/(size_t childIndex) const { return {this, {}, childIndex}; }

    // Builds the path from the top down by recursion through the parents: kTop / "root" /
    // "children" / 2 gives "/root/children/2". As JSON pointers require, '~' and '/' inside a key
    // are escaped, so the key "a/b" is written "/a~1b".
    std::string pointer() const {
        std::string path = parent ? parent->pointer() : std::string();
        // kTop itself is the empty pointer; error() prints that as "/".
        if (!parent && key.empty())
            return path;
        path += '/';
        if (key.empty()) {
            path += std::to_string(index);
            return path;
        }
        for (char c : key) {
            if (c == '~') {
                path += "~0";
            } else if (c == '/') {
                path += "~1";
            } else {
                path += c;
            }
        }
        return path;
    }
};

const Place kTop{};

template <class Keys>
bool isIn(std::string_view key, const Keys& keys) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

bool isOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    return isIn(key, keys);
}

// An unlisted name gives nullopt, which readTrack reports as a property that cannot be animated.
std::optional<AnimatedProperty> propertyNamed(std::string_view name) {
    if (name == "position")
        return AnimatedProperty::Position;
    if (name == "scale")
        return AnimatedProperty::Scale;
    if (name == "rotation")
        return AnimatedProperty::Rotation;
    if (name == "opacity")
        return AnimatedProperty::Opacity;
    if (name == "color")
        return AnimatedProperty::Color;
    if (name == "visible")
        return AnimatedProperty::Visible;
    if (name == "frame")
        return AnimatedProperty::SpriteFrame;
    return std::nullopt;
}

std::optional<Easing> easingNamed(std::string_view name) {
    if (name == "linear")
        return Easing::Linear;
    if (name == "instant")
        return Easing::Instant;
    if (name == "easeIn")
        return Easing::EaseIn;
    if (name == "easeOut")
        return Easing::EaseOut;
    if (name == "easeInOut")
        return Easing::EaseInOut;
    return std::nullopt;
}

// Keys that every node may carry and that readNode handles outside the property pass.
constexpr std::string_view kStructureKeys[] = {"type",   "class",        "children", "animation",
                                               "member", "memberTarget", "comment"};

// --- Limits --------------------------------------------------------------------------------------

/// What one read has taken of the limits so far, shared by its file and its sub-layouts.
struct ReadBudget {
    // Charged by textWithinLimits when a text is about to be parsed; readFile only looks at it to
    // work out how much may still be read.
    std::uintmax_t bytes = 0;
    size_t nodes = 0;
    size_t timelines = 0;
    size_t keyframes = 0;
    bool broken = false;  // a limit was met: the read's later sub-layouts are not read
};

/// What a parsed layout holds, counted without recursion.
struct LayoutCounts {
    size_t nodes = 0;
    int deepest = 0;  // of the nodes, the root being `rootDepth`
    size_t timelines = 0;
    // Callbacks and sounds are counted here too, so the three share one limit.
    size_t keyframes = 0;
};

// Needs a document whose "root" exists, which read() checks first. It counts what is written, not
// what turns out usable: a child that is not an object still counts, because readNode makes a node
// for it. A sub-layout counts once as the embedding node and once more as the root of its own
// file.
LayoutCounts countLayout(const Json& document, int rootDepth) {
    LayoutCounts counts;
    auto arraySize = [](const Json& object, const char* key) -> size_t {
        auto it = object.find(key);
        return it != object.end() && it->is_array() ? it->size() : 0;
    };
    if (auto timelines = document.find("timelines");
        timelines != document.end() && timelines->is_array()) {
        counts.timelines = timelines->size();
        for (const Json& timeline : *timelines) {
            if (timeline.is_object())
                counts.keyframes +=
                    arraySize(timeline, "callbacks") + arraySize(timeline, "sounds");
        }
    }
    // An explicit stack instead of recursion, so the depth of the tree costs heap and not call
    // stack; the depth limit is checked only after this count.
    std::vector<std::pair<const Json*, int>> pending{{&document["root"], rootDepth}};
    while (!pending.empty()) {
        // Copied out, not referenced, because pop_back ends the life of the element.
        const auto [node, depth] = pending.back();
        pending.pop_back();
        ++counts.nodes;
        counts.deepest = std::max(counts.deepest, depth);
        if (!node->is_object())
            continue;
        if (auto animation = node->find("animation");
            animation != node->end() && animation->is_object()) {
            for (const Json& tracks : *animation) {
                // Tracks that are not an object are walked as an empty one here and reported later
                // by readTimelineTracks. The conditional yields a temporary, which the range loop
                // keeps alive until it ends.
                for (const Json& keyframes : tracks.is_object() ? tracks : Json::object()) {
                    if (keyframes.is_array())
                        counts.keyframes += keyframes.size();
                }
            }
        }
        if (auto children = node->find("children");
            children != node->end() && children->is_array()) {
            for (const Json& child : *children)
                pending.emplace_back(&child, depth + 1);
        }
    }
    return counts;
}

}  // namespace

// --- LayoutDocument ------------------------------------------------------------------------------

class LayoutDocument {
  public:
    /// `rootDepth`: the depth of the node that the root takes the place of (1 for a file's).
    LayoutDocument(LayoutReader& reader, std::string name, Object* owner, LayoutDocument* parent,
                   ReadBudget& budget, int rootDepth)
        : reader_(reader),
          name_(std::move(name)),
          owner_(owner),
          parent_(parent),
          budget_(budget),
          rootDepth_(rootDepth) {}

    /// The layout file at `path`, read within what is left of the read's byte limit (past it,
    /// with the limit's line).
    FileRead readFile(const std::string& path);

    /// Reads the layout; a sub-layout's root also takes the embedding node's values.
    Ref<Node> read(std::string_view text, const Json* embedding, const Place* embeddingPlace);
    const Ref<AnimationManager>& manager() const { return manager_; }

  private:
    // The attribute counts the hidden `this` as argument 1, so the format is argument 3 and its
    // values start at 4. Adding a parameter before the format means changing both numbers.
    void error(const Place& place, const char* format, ...) __attribute__((format(printf, 3, 4)));
    /// Reports the limit that the read breaks in `file` (the read's only line about it).
    void overLimit(const std::string& file, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    bool textWithinLimits(std::string_view text);
    bool contentWithinLimits(const Json& document);

    // Top level and timelines.
    void readTimelineHeaders(const Json& timelines, const Place& place);
    // Separate from the headers because a cue's target may be the root: headers come before the
    // nodes, cues after them.
    void readTimelineCues(const Json& timelines, const Place& place);
    void linkTimelines(const Json& document);

    // Nodes.
    Ref<Node> readNode(const Json& description, const Place& place, Node* scope, int depth,
                       const Json* embedding, const Place* embeddingPlace);
    Ref<Node> readSubLayout(const Json& description, const Place& place, Node* scope, int depth);
    Ref<Node> makeNode(const std::string& type, const std::string& className,
                       const Json& description, const Place& place, NodeLoader*& kind);
    void readChildren(Node& node, const Json& description, const Place& place, Node* scope,
                      int depth);
    void notifyLoaded(Node& node);

    // Properties.
    class Entry;
    void applyProperties(Node& node, NodeLoader* kind, const Json& description, const Place& place,
                         Node* scope);
    void applyEmbeddingProperties(Node& node, const Json& embedding, const Place& place);
    Ref<SpriteFrame> readPicture(const Json& value, const Place& place);
    Ref<SpriteFrame> frameNamed(const std::string& name, const Place& place);
    Ref<SpriteFrame> imageFrame(const std::string& path);

    // Targets.
    Object* readTarget(const Json& description, const char* key, const Place& place, Node* scope);
    void assignMember(Node& node, const Json& description, const Place& place, Node* scope);
    MenuCallback resolveMenuSelector(const std::string& name, const Json& description,
                                     const Place& place, Node* scope);
    TimelineCallback resolveTimelineCallback(Object* target, const std::string& name);

    // Keyframes: a node's "animation", by timeline, by property track, by keyframe.
    void readAnimation(Node& node, const Json& animation, const Place& place);
    /// The node's tracks in one timeline; `nodeIndex` is the node's entry among the animated
    /// nodes, made with its first track (SIZE_MAX until then).
    void readTimelineTracks(Node& node, const std::string& timelineName, const Json& properties,
                            const Place& place, size_t& nodeIndex);
    /// One property's track; null (with its error lines) when no keyframe of it is usable.
    std::shared_ptr<PropertyTrack> readTrack(Node& node, const std::string& propertyName,
                                             const Json& keyframes, float length,
                                             const Place& place);
    /// One keyframe, at or after `earliest` within the timeline's `length`; false when unusable.
    bool readKeyframe(AnimatedProperty property, const Json& entry, float length, float earliest,
                      const Place& place, Keyframe& key);
    /// A keyframe's easing and rate, and its unknown keys reported.
    void readKeyframeEasing(const Json& entry, const Place& place, Keyframe& key);
    bool readKeyValue(AnimatedProperty property, const Json& value, const Place& place,
                      KeyValue& out);

    // Value readers: each reports a wrong value and answers false.
    bool readNumber(const Json& value, const Place& place, float& out);
    bool readVec2(const Json& value, const Place& place, Vec2& out);
    bool readColor(const Json& value, const Place& place, Color3B& out);
    bool readString(const Json& value, const Place& place, std::string& out);
    bool readBool(const Json& value, const Place& place, bool& out);

    bool isInFlight(const std::string& file) const;

    LayoutReader& reader_;
    // Names the layout in error lines, and is what isInFlight compares with the file of a
    // sub-layout.
    std::string name_;
    // What the target "owner" stands for; nested documents are given the same one.
    Object* owner_;
    // Null for the layout that the caller asked for, set for a sub-layout. The links form the
    // chain of layouts being read at the moment, which isInFlight walks.
    LayoutDocument* parent_;
    // One object for the whole read, owned by the LayoutReader entry point; nested documents add
    // to the same totals.
    ReadBudget& budget_;
    // Also how readNode knows the root: a child's depth is its parent's plus one, so no other node
    // of this document has this depth.
    int rootDepth_;
    // Null until read() has accepted the text and its counts. Each document has its own, so
    // timeline names and node indices are local to one layout file.
    Ref<AnimationManager> manager_;
    // Not an owning pointer: the `root` reference inside read() keeps the node alive while cues
    // are resolved against it.
    Node* root_ = nullptr;
};

// The path is put together only here, when there is something to report. Reporting does not stop
// the read; the caller decides what takes the place of the wrong value.
void LayoutDocument::error(const Place& place, const char* format, ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    // Cuts a longer message to 511 characters and ends it with a zero.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    const std::string where = place.pointer();
    logError("layout \"%s\" at %s: %s", name_.c_str(), where.empty() ? "/" : where.c_str(),
             message);
}

// Takes a file name instead of a Place because a limit can be met before there is a parsed
// document to point into.
void LayoutDocument::overLimit(const std::string& file, const char* format, ...) {
    char message[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    logError("layout \"%s\" is over a limit: %s", file.c_str(), message);
    // From here on contentWithinLimits answers false and readSubLayout opens no further files,
    // which keeps the report to one line for the whole read.
    budget_.broken = true;
}

// Does not charge the budget; textWithinLimits does that with the real size. A result of TooLarge
// has been reported already, so callers must leave that fault out of their own error lines.
FileRead LayoutDocument::readFile(const std::string& path) {
    const std::uintmax_t left =
        limits::kMostLayoutBytes - std::min(budget_.bytes, limits::kMostLayoutBytes);
    FileRead read = Engine::get().files().readAsset(path, left);
    if (read.fault == FileRead::Fault::TooLarge) {
        overLimit(path, "more than %ju bytes of layout text (with its sub-layouts)",
                  limits::kMostLayoutBytes);
    }
    return read;
}

// Runs before parseJson, so a text that is too long or too deeply nested is not turned into a
// document. It also covers texts that came straight from the caller and did not pass through
// readFile.
bool LayoutDocument::textWithinLimits(std::string_view text) {
    budget_.bytes += text.size();
    // A total of exactly the limit still passes.
    if (budget_.bytes > limits::kMostLayoutBytes) {
        overLimit(name_, "more than %ju bytes of layout text (with its sub-layouts)",
                  limits::kMostLayoutBytes);
        return false;
    }
    if (jsonNestsDeeperThan(text, limits::kMostLayoutNesting)) {
        overLimit(name_, "brackets nested more than %d deep", limits::kMostLayoutNesting);
        return false;
    }
    return true;
}

// Runs before the first node of this document is made. The counts are added to the shared totals
// and stay there, so a sub-layout that is embedded twice is charged twice.
bool LayoutDocument::contentWithinLimits(const Json& document) {
    const LayoutCounts counts = countLayout(document, rootDepth_);
    budget_.nodes += counts.nodes;
    budget_.timelines += counts.timelines;
    budget_.keyframes += counts.keyframes;
    // Depth is compared per document and not summed, because rootDepth_ already holds the levels
    // above. A sub-layout embedded at depth 5 with two levels below its root reaches 7. The chain
    // of else-ifs reports just the first limit that is exceeded.
    if (counts.deepest > limits::kMostNodeDepth) {
        overLimit(name_, "nodes nested more than %d deep (with its sub-layouts)",
                  limits::kMostNodeDepth);
    } else if (budget_.nodes > static_cast<size_t>(limits::kMostNodes)) {
        overLimit(name_, "more than %d nodes (with its sub-layouts)", limits::kMostNodes);
    } else if (budget_.timelines > static_cast<size_t>(limits::kMostTimelines)) {
        overLimit(name_, "more than %d timelines (with its sub-layouts)", limits::kMostTimelines);
    } else if (budget_.keyframes > static_cast<size_t>(limits::kMostKeyframes)) {
        overLimit(name_, "more than %d keyframes, callbacks and sounds (with its sub-layouts)",
                  limits::kMostKeyframes);
    }
    return !budget_.broken;
}

// The steps depend on each other. Timeline headers come first, since nodes look timelines up by
// name; then the nodes; then cues, which may target the root; then links, masks, base values and
// autoplay. Null means that the text as a whole was refused. Mistakes further inside are logged
// and the read goes on with a substitute.
Ref<Node> LayoutDocument::read(std::string_view text, const Json* embedding,
                               const Place* embeddingPlace) {
    if (!textWithinLimits(text))
        return nullptr;
    std::string notJson;
    std::optional<Json> parsed = parseJson(text, &notJson);
    if (!parsed) {
        logError("layout \"%s\" is not valid JSON: %s", name_.c_str(), notJson.c_str());
        return nullptr;
    }
    Json document = std::move(*parsed);
    // `contains` has to come before the brackets: `document` is not const, and `[]` would add a
    // null "root" where there is none.
    if (!document.is_object() || !document.contains("root") || !document["root"].is_object()) {
        logError("layout \"%s\" has no \"root\" node object", name_.c_str());
        return nullptr;
    }
    // Has to stand before readNode, which recurses once per level and makes a node for each entry.
    if (!contentWithinLimits(document))
        return nullptr;
    for (const auto& [key, value] : document.items()) {
        // An unknown key is reported but does not stop the read.
        if (!isOneOf(key, {"root", "timelines", "autoplay", "comment"})) {
            error(kTop / key, "unknown key \"%s\"", key.c_str());
        }
    }

    manager_ = make<AnimationManager>();
    AnimationManager::Internals& in = manager_->internals();
    in.layoutName = name_;
    const Place timelinesPlace = kTop / "timelines";
    const auto timelines = document.find("timelines");
    // The nodes' "animation" entries are checked against these names and lengths, so the headers
    // must be in place before readNode runs.
    if (timelines != document.end())
        readTimelineHeaders(*timelines, timelinesPlace);

    Ref<Node> root =
        readNode(document["root"], kTop / "root", nullptr, rootDepth_, embedding, embeddingPlace);
    root_ = root.get();
    // A weak reference, so the manager does not keep the node tree alive.
    in.root = WeakRef<Node>(root.get());
    if (timelines != document.end())
        readTimelineCues(*timelines, timelinesPlace);
    linkTimelines(document);
    for (Timeline& timeline : in.timelines) {
        // One mask for each animated node of this layout, whether or not this timeline touches it.
        // With three animated nodes and a timeline that moves and fades node 1, the masks are 0,
        // Position|Opacity, 0. This must wait until the nodes are read, because in.nodes grows
        // until then.
        timeline.masks.assign(in.nodes.size(), 0);
        for (const NodeTracks& tracks : timeline.nodes) {
            for (const auto& track : tracks.tracks) {
                timeline.masks[tracks.node] |= propertyBit(track->property);
            }
        }
    }
    // Stands after the nodes have received their described values and before autoplay can start a
    // timeline on them.
    in.captureBaseValues();

    // A sub-layout's manager travels with its root, so the owner of that node can run it.
    if (parent_)
        root->setUserObject(manager_);
    // linkTimelines stores this name only when a timeline carries it, so no second check is
    // needed.
    if (!in.autoplayName.empty())
        manager_->runTimeline(in.autoplayName);
    // readNode leaves the root out, so that it hears of the load last, with its timelines ready.
    // For a sub-layout this happens before readSubLayout assigns the member and reads the
    // animation given at the embedding place.
    notifyLoaded(*root);
    // The reader's own listener hears once per read, for the outermost root and not for
    // sub-layouts.
    if (!parent_ && reader_.listener_)
        reader_.listener_->onLayoutLoaded(root.get());
    return root;
}

// --- timelines -----------------------------------------------------------------------------------

void LayoutDocument::readTimelineHeaders(const Json& timelines, const Place& place) {
    if (!timelines.is_array()) {
        error(place, "\"timelines\" must be an array");
        return;
    }
    auto& list = manager_->internals().timelines;
    // Each element adds exactly one Timeline, also when it is unusable. readTimelineCues and the
    // error paths of linkTimelines depend on index i meaning the same in the JSON and in the list.
    for (size_t i = 0; i < timelines.size(); ++i) {
        const Json& entry = timelines[i];
        const Place at = place / i;
        Timeline timeline;
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            error(at, "a timeline needs a \"name\" string");
            timeline.name = std::to_string(i);  // a placeholder keeps later indices right
            list.push_back(std::move(timeline));
            continue;
        }
        timeline.name = entry["name"].get<std::string>();
        // Asked before push_back, so the timeline does not find itself. A repeated name is
        // reported, yet the entry stays to keep the indices aligned.
        if (manager_->internals().find(timeline.name) != SIZE_MAX) {
            error(at / "name", "a second timeline named \"%s\"", timeline.name.c_str());
        }
        for (const auto& [key, value] : entry.items()) {
            const Place valuePlace = at / key;
            if (key == "length") {
                // When the value is not a number, readNumber leaves `length` at its default; when
                // it is negative, it has already been stored and must be replaced, so -2 becomes
                // 0.
                if (readNumber(value, valuePlace, timeline.length) && timeline.length < 0) {
                    error(valuePlace, "a length cannot be negative");
                    timeline.length = 0;
                }
            } else if (key == "chain") {
                // Kept as a name for now, since the chained timeline may stand later in the list;
                // linkTimelines turns it into an index.
                readString(value, valuePlace, timeline.chainedName);
            } else if (!isOneOf(key, {"name", "callbacks", "sounds", "comment"})) {
                // "callbacks" and "sounds" pass without being read; readTimelineCues takes them up
                // once the root exists.
                error(valuePlace, "unknown timeline key \"%s\"", key.c_str());
            }
        }
        list.push_back(std::move(timeline));
    }
}

// Callbacks are resolved once the root exists, since it is their usual target.
void LayoutDocument::readTimelineCues(const Json& timelines, const Place& place) {
    // Silent, because readTimelineHeaders has reported it; the same goes for entries that are not
    // objects.
    if (!timelines.is_array())
        return;
    auto& list = manager_->internals().timelines;
    for (size_t i = 0; i < timelines.size() && i < list.size(); ++i) {
        const Json& entry = timelines[i];
        if (!entry.is_object())
            continue;
        // A reference into the list, which stays valid because nothing is added to the list in
        // this function.
        Timeline& timeline = list[i];
        const Place at = place / i;
        // Shared by callbacks and sounds. It reports what is wrong itself, so on false the loops
        // just go on to the next cue.
        auto cueTime = [&](const Json& cue, const Place& cuePlace, float& time) {
            if (!cue.is_object() || !cue.contains("time")) {
                error(cuePlace, "a keyframe needs a \"time\"");
                return false;
            }
            if (!readNumber(cue["time"], cuePlace / "time", time))
                return false;
            // The end counts as inside, with a small tolerance beyond it: in a timeline of length
            // 2, a cue at 2 is accepted and one at 3 is refused.
            if (time < 0 || time > timeline.length + kTimeTolerance) {
                error(cuePlace / "time", "time %g lies outside the timeline (0 to %g)", time,
                      timeline.length);
                return false;
            }
            return true;
        };
        if (auto callbacks = entry.find("callbacks"); callbacks != entry.end()) {
            const Place listPlace = at / "callbacks";
            if (!callbacks->is_array())
                error(listPlace, "\"callbacks\" must be an array");
            // The array test belongs in the condition because size() also answers for other
            // values, with 1 for a string for example. The error above is then logged once and no
            // cue is read.
            for (size_t c = 0; callbacks->is_array() && c < callbacks->size(); ++c) {
                const Json& cue = (*callbacks)[c];
                const Place cuePlace = listPlace / c;
                CallbackCue resolved;
                std::string selector;
                if (!cueTime(cue, cuePlace, resolved.time))
                    continue;
                if (!cue.contains("selector") ||
                    !readString(cue["selector"], cuePlace / "selector", selector)) {
                    // Keeps it to one error line for each cue: a selector of the wrong type has
                    // been reported by readString, a missing one has not.
                    if (!cue.contains("selector"))
                        error(cuePlace, "a callback needs a \"selector\"");
                    continue;
                }
                // Without a "target" the callback goes to the root of this layout, for a
                // sub-layout its own root and not the outer one.
                Object* target = readTarget(cue, "target", cuePlace, root_);
                resolved.callback = resolveTimelineCallback(target, selector);
                if (!resolved.callback) {
                    error(cuePlace / "selector", "no resolver answers the timeline callback \"%s\"",
                          selector.c_str());
                }
                timeline.callbacks.push_back(std::move(resolved));
            }
        }
        if (auto sounds = entry.find("sounds"); sounds != entry.end()) {
            const Place listPlace = at / "sounds";
            if (!sounds->is_array())
                error(listPlace, "\"sounds\" must be an array");
            for (size_t s = 0; sounds->is_array() && s < sounds->size(); ++s) {
                const Json& cue = (*sounds)[s];
                const Place cuePlace = listPlace / s;
                SoundCue sound;
                if (!cueTime(cue, cuePlace, sound.time))
                    continue;
                if (!cue.contains("file") ||
                    !readString(cue["file"], cuePlace / "file", sound.file)) {
                    if (!cue.contains("file"))
                        error(cuePlace, "a sound needs a \"file\"");
                    continue;
                }
                // Only the name is recorded; no sound is loaded while the layout is read.
                timeline.sounds.push_back(std::move(sound));
            }
        }
        // Cues may be written in any order, unlike keyframes, which readKeyframe wants in time
        // order. The sort is stable, so cues at the same time keep their order in the file: times
        // 0.5, 0.2, 0.5 become 0.2, then the first 0.5, then the second.
        auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
        std::stable_sort(timeline.callbacks.begin(), timeline.callbacks.end(), byTime);
        std::stable_sort(timeline.sounds.begin(), timeline.sounds.end(), byTime);
    }
}

// Works in two passes, because the search for loops follows the indices that the first pass fills
// in for the whole list.
void LayoutDocument::linkTimelines(const Json& document) {
    auto& in = manager_->internals();
    for (size_t i = 0; i < in.timelines.size(); ++i) {
        Timeline& timeline = in.timelines[i];
        if (timeline.chainedName.empty())
            continue;
        timeline.chained = in.find(timeline.chainedName);
        // The unknown link stays at SIZE_MAX, which the loop below reads as the end of a chain.
        if (timeline.chained == SIZE_MAX) {
            error(kTop / "timelines" / i / "chain", "no timeline named \"%s\" to chain",
                  timeline.chainedName.c_str());
        }
    }
    // A chain of timelines that comes back to its start without taking any time would run
    // them over and over within one frame: the link that closes it is cut.
    for (size_t i = 0; i < in.timelines.size(); ++i) {
        size_t at = i;
        // The step count is needed as well as the test for the start: with C to A, A to B and B to
        // A, a walk from C circles between A and B and does not meet C again.
        for (size_t steps = 0; steps < in.timelines.size() && at != SIZE_MAX; ++steps) {
            // A loop that holds a timeline of some length uses up time on each round, so it is
            // allowed and left as it is.
            if (in.timelines[at].length > 0)
                break;
            at = in.timelines[at].chained;
            // With A and B both of length 0 and chained to each other, the walk from A reaches B
            // and then A again, so the link out of A is cut. The later walk from B goes to A and
            // ends there, which leaves B to A in place.
            if (at == i) {
                error(kTop / "timelines" / i / "chain",
                      "the chain from \"%s\" comes back to it without taking any time",
                      in.timelines[i].name.c_str());
                in.timelines[i].chained = SIZE_MAX;
                break;
            }
        }
    }
    if (auto autoplay = document.find("autoplay"); autoplay != document.end()) {
        std::string name;
        if (readString(*autoplay, kTop / "autoplay", name)) {
            if (in.find(name) == SIZE_MAX) {
                error(kTop / "autoplay", "no timeline named \"%s\" to autoplay", name.c_str());
            } else {
                // Stored only after the name is found; otherwise it stays empty and read() starts
                // nothing.
                in.autoplayName = name;
            }
        }
    }
}

// --- nodes ---------------------------------------------------------------------------------------

Ref<Node> LayoutDocument::readNode(const Json& description, const Place& place, Node* scope,
                                   int depth, const Json* embedding, const Place* embeddingPlace) {
    const bool isRoot = depth == rootDepth_;
    // Can be met by children only, as read() has checked the root. The plain node keeps the later
    // siblings at their positions.
    if (!description.is_object()) {
        error(place, "a node must be an object");
        return Node::create();
    }
    // A missing type and a type that is not a string both mean "Node", without an error line.
    const std::string type = layoutjson::stringOr(description, "type", "Node");
    // Holds below the root only; a root of this type goes on to makeNode like any other.
    if (type == "SubLayout" && !isRoot)
        return readSubLayout(description, place, scope, depth);
    std::string className;
    if (auto it = description.find("class"); it != description.end()) {
        // A class that is not a string is reported and leaves className empty, so the node is read
        // as one without a class.
        readString(*it, place / "class", className);
    }

    NodeLoader* kind = nullptr;
    Ref<Node> node = makeNode(type, className, description, place, kind);
    if (!className.empty())
        node->setCustomClassName(className);
    // read() passes a null scope for the root, so the root becomes its own scope here, before its
    // properties can ask for a selector target.
    if (isRoot) {
        root_ = node.get();
        scope = node.get();
    }
    applyProperties(*node, kind, description, place, scope);
    // Comes after the node's own properties, so the values at the embedding place win over those
    // in the sub-layout's file. The parent document applies them, so error lines name the file in
    // which they are written.
    if (embedding && parent_)
        parent_->applyEmbeddingProperties(*node, *embedding, *embeddingPlace);

    if (description.contains("member")) {
        if (isRoot) {
            error(place / "member", "the root is nobody's member (name it where it is embedded)");
        } else {
            assignMember(*node, description, place, scope);
        }
    }
    if (auto it = description.find("animation"); it != description.end()) {
        // Recorded in this document's manager; it must happen before read() sizes the masks and
        // captures the base values.
        readAnimation(*node, *it, place / "animation");
    }
    // Inside a custom class, members and selectors belong to that class.
    Node* childScope = className.empty() ? scope : node.get();
    readChildren(*node, description, place, childScope, depth);
    // At this point the subtree below the node is complete, but readChildren has not yet added the
    // node to its parent.
    if (!isRoot)
        notifyLoaded(*node);
    return node;
}

// Makes the node with the loader of its class, or of its kind; `kind` is the loader that
// applies its properties (null for an unknown kind: a plain node's).
Ref<Node> LayoutDocument::makeNode(const std::string& type, const std::string& className,
                                   const Json& description, const Place& place, NodeLoader*& kind) {
    const NodeLoaderLibrary& library = *reader_.library_;
    // Two loaders may take part: the one for the class creates the node, the one for the type
    // applies its properties. A node of type "Sprite" and class "Hero" is made by the loader of
    // "Hero", if there is one, and filled in by the loader of "Sprite".
    kind = library.loaderFor(type);
    NodeLoader* loader = nullptr;
    bool standIn = false;
    if (!className.empty()) {
        loader = library.loaderFor(className);
        if (!loader && !library.acceptsUnknownClasses()) {
            error(place / "class", "no loader for the class \"%s\"; made a plain %s",
                  className.c_str(), type.c_str());
            standIn = true;
        }
    }
    if (!loader)
        loader = kind;
    Ref<Node> node;
    // Reached with no loader only when neither the class nor the type has one. If the class has a
    // loader, an unknown type is not reported here; `kind` stays null and the node takes the
    // properties of a plain node.
    if (!loader) {
        error(place / "type", "unknown node type \"%s\"; made a plain Node", type.c_str());
    } else if (!(node = loader->createNode(description))) {
        const std::string& of = className.empty() ? type : className;
        error(place, "the loader of \"%s\" made no node; made a plain Node", of.c_str());
    }
    if (!node) {
        node = Node::create();
        // A node made after an unknown type or a loader that gave nothing is marked too, as is one
        // whose class had no loader.
        standIn = true;
    }
    if (standIn)
        node->markStandIn();
    return node;
}

// Reads the file through a nested LayoutDocument with its own name and manager, but the same owner
// and budget. Whatever goes wrong, a node comes back, so the member, the animation and the
// position among the siblings still have something to refer to.
Ref<Node> LayoutDocument::readSubLayout(const Json& description, const Place& place, Node* scope,
                                        int depth) {
    std::string file;
    auto fileEntry = description.find("file");
    if (fileEntry == description.end()) {
        error(place, "a SubLayout needs a \"file\"");
    } else {
        readString(*fileEntry, place / "file", file);
    }
    Ref<Node> node;
    // The order of the branches matters: the budget and the circle are checked before the file is
    // opened, and the file is read only when both allow it.
    if (file.empty() || budget_.broken) {
        // reported above, or the read is over a limit (reported once)
    } else if (isInFlight(file)) {
        error(place / "file", "the sub-layout \"%s\" includes itself", file.c_str());
    } else if (const FileRead read = readFile(file); read) {
        // Passing `depth` makes the nested root count at the level of the node it replaces, so the
        // depth limit covers the combined tree.
        LayoutDocument nested(reader_, file, owner_, this, budget_, depth);
        // The nested document sees the text, the description and the place by reference; all three
        // outlive this call. It answers null when the file is not valid JSON, has no root object
        // or goes over a limit.
        node = nested.read(read.bytes, &description, &place);
    } else if (read.fault != FileRead::Fault::TooLarge) {  // else reported as the read's limit
        error(place / "file", "the sub-layout \"%s\" %s", file.c_str(), read.why().c_str());
    }
    if (!node) {
        node = Node::create();  // keeps the place and the member of what is missing
        node->markStandIn();
    }

    // These two keys are reported and then ignored; the other keys are judged by
    // applyEmbeddingProperties.
    for (const auto& [key, value] : description.items()) {
        if (isOneOf(key, {"class", "children"})) {
            error(place / key, "a SubLayout takes its \"%s\" from its file", key.c_str());
        }
    }
    // Assigned by the embedding document with its own scope, so the sub-layout's root becomes a
    // member of the layout around it.
    if (description.contains("member"))
        assignMember(*node, description, place, scope);
    if (auto it = description.find("animation"); it != description.end()) {
        // These tracks go to the timelines of the embedding layout. The sub-layout's root may also
        // have tracks in its own manager, put there by its own file.
        readAnimation(*node, *it, place / "animation");
    }
    return node;
}

void LayoutDocument::readChildren(Node& node, const Json& description, const Place& place,
                                  Node* scope, int depth) {
    auto children = description.find("children");
    if (children == description.end())
        return;
    const Place listPlace = place / "children";
    if (!children->is_array()) {
        error(listPlace, "\"children\" must be an array");
        return;
    }
    for (size_t i = 0; i < children->size(); ++i) {
        // Goes depth first, and each entry yields one child, also a faulty one, so the children
        // stand in the order of the array. The null embedding marks them as nodes of this file.
        node.addChild(readNode((*children)[i], listPlace / i, scope, depth + 1, nullptr, nullptr));
    }
}

void LayoutDocument::notifyLoaded(Node& node) {
    // Only a node whose own class implements the listener hears of it; for others the cast gives
    // null and nothing happens.
    if (auto* listener = dynamic_cast<LayoutLoadedListener*>(&node))
        listener->onLayoutLoaded(&node);
}

// Looks only at the layouts still open, from this one up to the outermost. If "a" embeds "b" and
// "b" embeds "a", the second "a" is found; embedding "b" twice side by side in "a" is allowed,
// since the first is finished by then.
bool LayoutDocument::isInFlight(const std::string& file) const {
    for (const LayoutDocument* document = this; document; document = document->parent_) {
        if (document->name_ == file)
            return true;
    }
    return false;
}

// --- properties ----------------------------------------------------------------------------------

// The reading of one node's entry, as the loader of its kind sees it.
class LayoutDocument::Entry final : public NodeProperties {
  public:
    // Keeps references and copies nothing, so an Entry must not outlive the call that it was made
    // for.
    Entry(LayoutDocument& document, const Json& description, const Place& place, Node* scope)
        : document_(document), description_(description), place_(place), scope_(scope) {}

    const Json& entry() const override { return description_; }
    // Like the readers below it, adds the key to the node's place, so that an error in a loader's
    // property points at that property.
    bool readNumber(std::string_view key, const Json& value, float& out) override {
        return document_.readNumber(value, place_ / key, out);
    }
    bool readVec2(std::string_view key, const Json& value, Vec2& out) override {
        return document_.readVec2(value, place_ / key, out);
    }
    bool readColor(std::string_view key, const Json& value, Color3B& out) override {
        return document_.readColor(value, place_ / key, out);
    }
    bool readString(std::string_view key, const Json& value, std::string& out) override {
        return document_.readString(value, place_ / key, out);
    }
    bool readBool(std::string_view key, const Json& value, bool& out) override {
        return document_.readBool(value, place_ / key, out);
    }
    Ref<SpriteFrame> readPicture(std::string_view key, const Json& value) override {
        return document_.readPicture(value, place_ / key);
    }
    Ref<SpriteFrame> imageFrame(const std::string& path) override {
        return document_.imageFrame(path);
    }
    Ref<SpriteFrame> frameNamed(std::string_view key, const std::string& name) override {
        return document_.frameNamed(name, place_ / key);
    }
    MenuCallback menuSelector(const std::string& name) override {
        // Hands over the whole description, because the target of a selector sits beside it under
        // "selectorTarget".
        return document_.resolveMenuSelector(name, description_, place_, scope_);
    }
    void error(std::string_view key, const std::string& message) override {
        // Passed through "%s", so a percent sign in a loader's message is not taken for a format.
        document_.error(place_ / key, "%s", message.c_str());
    }

  private:
    LayoutDocument& document_;
    const Json& description_;
    const Place& place_;
    // The default target for selectors; null while embedding properties are applied.
    Node* scope_;
};

// Content first: pictures and text set a content size that "size" may then override.
void LayoutDocument::applyProperties(Node& node, NodeLoader* kind, const Json& description,
                                     const Place& place, Node* scope) {
    Entry entry(*this, description, place, scope);
    // An unknown kind has no content step; its node takes the common properties alone.
    if (kind)
        kind->applyContent(node, entry);
    for (const auto& [key, value] : description.items()) {
        // These keys are read by readNode and its helpers, so they must not reach the loader or be
        // reported as unknown.
        if (isIn(key, kStructureKeys))
            continue;
        // The loop also passes over keys that applyContent has used. A loader must answer true for
        // those as well, or they are reported as unknown.
        const bool applied = kind ? kind->applyProperty(node, key, value, entry)
                                  : NodeLoader::applyNodeProperty(node, key, value, entry);
        if (!applied) {
            error(place / key, "unknown property \"%s\" for a %s", key.c_str(),
                  std::string(node.className()).c_str());
        }
    }
}

// Where a sub-layout is embedded, its root takes the values that every node has.
void LayoutDocument::applyEmbeddingProperties(Node& node, const Json& embedding,
                                              const Place& place) {
    Entry entry(*this, embedding, place, nullptr);
    for (const auto& [key, value] : embedding.items()) {
        // "file" has been used by readSubLayout to find the layout. "class" and "children" are
        // among the structure keys and are reported there.
        if (isIn(key, kStructureKeys) || key == "file")
            continue;
        // Only the values common to all nodes are tried, so a property of a special kind, valid
        // inside the sub-layout's file, is reported when it stands at the embedding place.
        if (!NodeLoader::applyNodeProperty(node, key, value, entry))
            error(place / key, "\"%s\" does not apply to a sub-layout", key.c_str());
    }
}

// Takes "a.png" or {"image": "a.png"} for a whole picture and {"frame": "a"} for a cached frame.
// Null means that the value had none of these forms; a picture that is merely missing does not
// give null through frameNamed.
Ref<SpriteFrame> LayoutDocument::readPicture(const Json& value, const Place& place) {
    if (value.is_string())
        return imageFrame(value.get<std::string>());
    std::string name;
    // Exactly one key, so an object with both "image" and "frame" is refused instead of one of
    // them being picked.
    if (value.is_object() && value.size() == 1) {
        if (value.contains("image") && readString(value["image"], place / "image", name)) {
            return imageFrame(name);
        }
        if (value.contains("frame") && readString(value["frame"], place / "frame", name)) {
            return frameNamed(name, place / "frame");
        }
    }
    error(place, "a picture is an image path, {\"image\": path} or {\"frame\": name}");
    return nullptr;
}

Ref<SpriteFrame> LayoutDocument::frameNamed(const std::string& name, const Place& place) {
    if (SpriteFrame* frame = Engine::get().spriteFrames().spriteFrameByName(name)) {
        return Ref<SpriteFrame>(frame);
    }
    error(place, "the sprite frame \"%s\" is not in the sprite-frame cache", name.c_str());
    // An unknown name still gives a frame that covers a placeholder texture and carries the wanted
    // name, so the caller can go on as if it had been found.
    auto placeholder = makePlaceholderTexture(name);
    auto frame = SpriteFrame::create(placeholder, {{0, 0}, placeholder->getContentSize()});
    frame->setName(name);
    return frame;
}

// A whole picture as a frame named by its path (a missing file is reported by the cache).
Ref<SpriteFrame> LayoutDocument::imageFrame(const std::string& path) {
    auto texture = Engine::get().textures().addImage(path);
    // Makes a new frame on each call, covering the texture from its corner to its full size.
    auto frame = SpriteFrame::create(texture, {{0, 0}, texture->getContentSize()});
    frame->setName(path);
    return frame;
}

// --- targets -------------------------------------------------------------------------------------

Object* LayoutDocument::readTarget(const Json& description, const char* key, const Place& place,
                                   Node* scope) {
    // A missing key means the scope. So does a wrong one, after its error line.
    auto it = description.find(key);
    if (it == description.end())
        return scope;
    std::string target;
    if (!readString(*it, place / key, target))
        return scope;
    // Taken from the entry point unchanged, so it is the same object inside sub-layouts.
    if (target == "owner")
        return owner_;
    if (target != "root") {
        error(place / key, "a target is \"root\" or \"owner\", not \"%s\"", target.c_str());
    }
    // "root" means the scope, which is not always the root of the file: below a node with a custom
    // class it is that node.
    return scope;
}

void LayoutDocument::assignMember(Node& node, const Json& description, const Place& place,
                                  Node* scope) {
    // The caller has checked that "member" is there, which `[]` on a const object requires.
    std::string name;
    if (!readString(description["member"], place / "member", name))
        return;
    Object* target = readTarget(description, "memberTarget", place, scope);
    // Set before a binder is asked, so the node keeps the name even when no binder takes it.
    node.setMemberName(name);
    bool taken = false;
    // The target is asked first if it can bind members itself. The reader's binder is the fallback
    // and is asked only when the target did not answer true; both get the same target. A null
    // target makes the cast null, which leads straight to the fallback.
    if (auto* binder = dynamic_cast<LayoutMemberBinder*>(target)) {
        taken = binder->onAssignLayoutMember(target, name, &node);
    }
    if (!taken && reader_.binder_)
        taken = reader_.binder_->onAssignLayoutMember(target, name, &node);
    if (!taken)
        error(place / "member", "no binder takes the member \"%s\"", name.c_str());
}

MenuCallback LayoutDocument::resolveMenuSelector(const std::string& name, const Json& description,
                                                 const Place& place, Node* scope) {
    // Same order as for members: first the target, if it can resolve selectors, then the reader's
    // resolver. An empty callback counts as no answer.
    Object* target = readTarget(description, "selectorTarget", place, scope);
    MenuCallback callback;
    if (auto* resolver = dynamic_cast<LayoutSelectorResolver*>(target)) {
        callback = resolver->resolveMenuSelector(target, name);
    }
    if (!callback && reader_.resolver_)
        callback = reader_.resolver_->resolveMenuSelector(target, name);
    if (!callback)
        error(place / "selector", "no resolver answers the menu selector \"%s\"", name.c_str());
    return callback;
}

TimelineCallback LayoutDocument::resolveTimelineCallback(Object* target, const std::string& name) {
    TimelineCallback callback;
    if (auto* resolver = dynamic_cast<LayoutSelectorResolver*>(target)) {
        callback = resolver->resolveTimelineCallback(target, name);
    }
    // Does not report a missing answer, unlike the menu version: it has no place to point at, so
    // readTimelineCues does that.
    if (!callback && reader_.resolver_) {
        callback = reader_.resolver_->resolveTimelineCallback(target, name);
    }
    return callback;
}

// --- keyframes -----------------------------------------------------------------------------------

void LayoutDocument::readAnimation(Node& node, const Json& animation, const Place& place) {
    if (!animation.is_object()) {
        error(place, "\"animation\" maps timeline names to property tracks");
        return;
    }
    size_t nodeIndex = SIZE_MAX;  // the node's entry among the animated, made with its first track
    // The index is shared across the loop, so a node with tracks in three timelines has one entry
    // in in.nodes, to which all three refer.
    for (const auto& [timelineName, properties] : animation.items())
        readTimelineTracks(node, timelineName, properties, place / timelineName, nodeIndex);
}

void LayoutDocument::readTimelineTracks(Node& node, const std::string& timelineName,
                                        const Json& properties, const Place& place,
                                        size_t& nodeIndex) {
    AnimationManager::Internals& in = manager_->internals();
    const size_t timelineIndex = in.find(timelineName);
    // The names come from readTimelineHeaders; an unknown one costs only this timeline's tracks,
    // and the others are still read.
    if (timelineIndex == SIZE_MAX) {
        error(place, "no timeline named \"%s\"", timelineName.c_str());
        return;
    }
    if (!properties.is_object()) {
        error(place, "a timeline entry maps property names to keyframe lists");
        return;
    }
    const float length = in.timelines[timelineIndex].length;
    NodeTracks tracks;
    for (const auto& [propertyName, keyframes] : properties.items()) {
        auto track = readTrack(node, propertyName, keyframes, length, place / propertyName);
        if (!track)
            continue;
        // Made only when there is a usable track, so a node whose tracks are all refused takes no
        // slot in in.nodes or in the masks.
        if (nodeIndex == SIZE_MAX) {
            nodeIndex = in.nodes.size();
            in.nodes.push_back(AnimatedNode{WeakRef<Node>(&node), 0, {}});
        }
        // Gathers the properties animated in any timeline, while Timeline::masks, filled later in
        // read(), holds them for one timeline each.
        in.nodes[nodeIndex].animatedMask |= propertyBit(track->property);
        tracks.tracks.push_back(std::move(track));
    }
    // Leaving here also means that nodeIndex may still be SIZE_MAX, which must not be stored as a
    // node.
    if (tracks.tracks.empty())
        return;
    tracks.node = nodeIndex;
    in.timelines[timelineIndex].nodes.push_back(std::move(tracks));
}

std::shared_ptr<PropertyTrack> LayoutDocument::readTrack(Node& node,
                                                         const std::string& propertyName,
                                                         const Json& keyframes, float length,
                                                         const Place& place) {
    const auto property = propertyNamed(propertyName);
    if (!property) {
        error(place, "\"%s\" cannot be animated", propertyName.c_str());
        return nullptr;
    }
    // Checked against the node as it was made, so a frame track on a node that has no frames is
    // refused before its pictures are loaded.
    if (!canAnimate(node, *property)) {
        error(place, "only a sprite has frames to animate");
        return nullptr;
    }
    if (!keyframes.is_array() || keyframes.empty()) {
        error(place, "a track is a non-empty array of keyframes");
        return nullptr;
    }
    auto track = std::make_shared<PropertyTrack>();
    track->property = *property;
    track->keyframes.reserve(keyframes.size());
    for (size_t k = 0; k < keyframes.size(); ++k) {
        // The bound is the last keyframe accepted, not the last one listed. With times 0, 0.8,
        // 0.5, 1 the third is refused and the fourth is still compared with 0.8 and accepted.
        const float earliest = track->keyframes.empty() ? 0 : track->keyframes.back().time;
        Keyframe key;
        if (readKeyframe(*property, keyframes[k], length, earliest, place / k, key))
            track->keyframes.push_back(std::move(key));
    }
    // Other code can count on a track having at least one keyframe.
    if (track->keyframes.empty())
        return nullptr;
    return track;
}

// Time and value decide whether the keyframe is usable. `key` may be partly filled when the answer
// is false, so the caller must drop it then.
bool LayoutDocument::readKeyframe(AnimatedProperty property, const Json& entry, float length,
                                  float earliest, const Place& place, Keyframe& key) {
    if (!entry.is_object() || !entry.contains("time") || !entry.contains("value")) {
        error(place, "a keyframe needs a \"time\" and a \"value\"");
        return false;
    }
    if (!readNumber(entry["time"], place / "time", key.time))
        return false;
    if (key.time < 0 || key.time > length + kTimeTolerance) {
        error(place / "time", "time %g lies outside the timeline (0 to %g)", key.time, length);
        return false;
    }
    // Equal times are allowed, so two keyframes may share one moment.
    if (key.time < earliest) {
        error(place / "time", "keyframes must be in time order");
        return false;
    }
    if (!readKeyValue(property, entry["value"], place / "value", key.value))
        return false;
    // Comes last and cannot refuse the keyframe: a wrong easing is reported and the rest of the
    // keyframe is kept.
    readKeyframeEasing(entry, place, key);
    return true;
}

void LayoutDocument::readKeyframeEasing(const Json& entry, const Place& place, Keyframe& key) {
    for (const auto& [field, value] : entry.items()) {
        if (field == "easing") {
            std::string easing;
            if (!readString(value, place / "easing", easing))
                continue;
            if (auto known = easingNamed(easing)) {
                // With an unknown name or a value that is not a string, the easing keeps its
                // default.
                key.easing = *known;
            } else {
                error(place / "easing", "unknown easing \"%s\"", easing.c_str());
            }
        } else if (field == "rate") {
            if (readNumber(value, place / "rate", key.rate) && key.rate <= 0) {
                error(place / "rate", "an easing rate must be above 0");
                // readNumber has already stored the wrong rate, so it has to be replaced. A value
                // that is not a number leaves the default untouched.
                key.rate = 2;
            }
        } else if (!isOneOf(field, {"time", "value", "comment"})) {
            error(place / field, "unknown keyframe key \"%s\"", field.c_str());
        }
    }
}

// Fills just the field of KeyValue that belongs to the property: `pair`, `number`, `color`, `flag`
// or `frame`. Readers of the value must therefore choose the field by the track's property.
bool LayoutDocument::readKeyValue(AnimatedProperty property, const Json& value, const Place& place,
                                  KeyValue& out) {
    switch (property) {
        case AnimatedProperty::Position:
            return readVec2(value, place, out.pair);
        case AnimatedProperty::Scale:
            // One number scales both axes alike: 1.5 is read as {1.5, 1.5}. Anything else must be
            // a pair [x, y].
            if (value.is_number()) {
                out.pair = {value.get<float>(), value.get<float>()};
                return true;
            }
            return readVec2(value, place, out.pair);
        case AnimatedProperty::Rotation:
        case AnimatedProperty::Opacity:
            return readNumber(value, place, out.number);
        case AnimatedProperty::Color:
            return readColor(value, place, out.color);
        case AnimatedProperty::Visible:
            return readBool(value, place, out.flag);
        case AnimatedProperty::SpriteFrame:
            out.frame = readPicture(value, place);
            // readPicture has reported a null frame; false drops the keyframe.
            return out.frame != nullptr;
    }
    return false;
}

// --- value readers -------------------------------------------------------------------------------

bool LayoutDocument::readNumber(const Json& value, const Place& place, float& out) {
    // On a wrong type `out` is left as it was, here and in the readers below. Callers rely on that
    // to keep a default, such as a timeline's length or a keyframe's rate.
    if (!value.is_number()) {
        error(place, "expects a number");
        return false;
    }
    out = value.get<float>();
    return true;
}

bool LayoutDocument::readVec2(const Json& value, const Place& place, Vec2& out) {
    // Wants exactly two numbers; a longer array is refused, not cut.
    if (!layoutjson::isNumberArray(value, 2)) {
        error(place, "expects two numbers [x, y]");
        return false;
    }
    out = {value[0].get<float>(), value[1].get<float>()};
    return true;
}

bool LayoutDocument::readColor(const Json& value, const Place& place, Color3B& out) {
    if (layoutjson::isNumberArray(value, 3)) {
        auto channel = [&](size_t i) {
            // Fractions are dropped and the result is held to the range of a byte before the cast,
            // which would otherwise wrap: [300, -5, 127.9] gives 255, 0, 127.
            return static_cast<std::uint8_t>(std::clamp(value[i].get<int>(), 0, 255));
        };
        out = {channel(0), channel(1), channel(2)};
        return true;
    }
    error(place, "expects a colour [r, g, b] of 0 to 255");
    return false;
}

bool LayoutDocument::readString(const Json& value, const Place& place, std::string& out) {
    if (!value.is_string()) {
        error(place, "expects a string");
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool LayoutDocument::readBool(const Json& value, const Place& place, bool& out) {
    // Strict about the type: 0 and 1 are refused.
    if (!value.is_boolean()) {
        error(place, "expects true or false");
        return false;
    }
    out = value.get<bool>();
    return true;
}

// --- LayoutReader --------------------------------------------------------------------------------

LayoutReader::LayoutReader(Ref<NodeLoaderLibrary> library, LayoutMemberBinder* binder,
                           LayoutSelectorResolver* resolver, LayoutLoadedListener* listener)
    : library_(std::move(library)), binder_(binder), resolver_(resolver), listener_(listener) {
    // A null library is replaced by a created one, because makeNode uses library_ without a test.
    if (!library_)
        library_ = NodeLoaderLibrary::create();
}

LayoutReader::~LayoutReader() = default;

Ref<Node> LayoutReader::readNodeGraphFromFile(const std::string& path, Object* owner) {
    // Cleared first, so that a failed read does not leave the manager of an earlier layout behind.
    animationManager_ = nullptr;
    // Starts anew for each read and is declared before the document, which holds a reference to
    // it.
    ReadBudget budget;
    // The path doubles as the document's name, which lets isInFlight notice a sub-layout that
    // embeds this file. The root has depth 1 and, with no parent, is the outermost.
    LayoutDocument document(*this, path, owner, nullptr, budget, 1);
    const FileRead read = document.readFile(path);
    if (!read) {
        // readFile has logged a file that is too large; other faults are logged here.
        if (read.fault != FileRead::Fault::TooLarge)
            logError("layout \"%s\" %s", path.c_str(), read.why().c_str());
        return nullptr;
    }
    Ref<Node> root = document.read(read.bytes, nullptr, nullptr);
    // The manager is handed out only together with a root.
    animationManager_ = root ? document.manager() : nullptr;
    return root;
}

Ref<Node> LayoutReader::readNodeGraphFromText(std::string_view text, const std::string& name,
                                              Object* owner) {
    ReadBudget budget;
    // `name` takes the part of the path: it appears in error lines and is compared with the files
    // of sub-layouts, which are still read from files.
    LayoutDocument document(*this, name, owner, nullptr, budget, 1);
    Ref<Node> root = document.read(text, nullptr, nullptr);
    animationManager_ = root ? document.manager() : nullptr;
    return root;
}

}  // namespace engine
