// Layout files: any text must give a node tree or no node, never a crash, and nothing past the
// layout limits may be built. The input is also the sub-layout "ccb/self.ccbi", so a layout
// that embeds it reads itself once more (and is cut off there).
//
// The custom mutator grows what hostile layouts grow: half the time it edits the layout as a
// tree (nodes nested deeper, children and keyframes copied many times, timelines added, a
// sub-layout embedded, a count set near a limit) and writes it back; otherwise it nests brackets
// in the text or leaves the step to libFuzzer. See fuzz/dicts/layout_reader.dict for the words.
#include <algorithm>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Json.h"
#include "engine/director/Director.h"
#include "engine/layout/LayoutLimits.h"
#include "engine/layout/LayoutReader.h"
#include "engine/media/Font.h"
#include "engine/media/TextureCache.h"

extern "C" size_t LLVMFuzzerMutate(std::uint8_t* data, size_t size, size_t maxSize);

namespace {

using Random = std::minstd_rand;
using engine::Json;

size_t below(Random& random, size_t bound) {
    return bound == 0 ? 0 : std::uniform_int_distribution<size_t>(0, bound - 1)(random);
}

/// A count near one of the limits, or a small one.
size_t someCount(Random& random) {
    namespace limits = engine::limits;
    const size_t near[] = {static_cast<size_t>(limits::kMostNodeDepth),
                           static_cast<size_t>(limits::kMostLayoutNesting / 2),
                           static_cast<size_t>(limits::kMostTimelines),
                           static_cast<size_t>(limits::kMostNodes),
                           static_cast<size_t>(limits::kMostKeyframes)};
    if (below(random, 2))
        return 1 + below(random, 8);
    return near[below(random, std::size(near))] - 2 + below(random, 5);
}

/// Every node object of the layout, the root first (without recursion).
std::vector<Json*> nodesOf(Json& document) {
    std::vector<Json*> nodes;
    if (!document.contains("root") || !document["root"].is_object())
        return nodes;
    std::vector<Json*> pending{&document["root"]};
    while (!pending.empty()) {
        Json* node = pending.back();
        pending.pop_back();
        nodes.push_back(node);
        auto children = node->find("children");
        if (children == node->end() || !children->is_array())
            continue;
        for (Json& child : *children) {
            if (child.is_object())
                pending.push_back(&child);
        }
    }
    return nodes;
}

/// How many copies of a piece of `pieceSize` bytes to add: `wanted`, or as many as fit in
/// `room` (copies past the largest input would only be thrown away).
size_t copiesWithin(size_t wanted, size_t pieceSize, size_t room) {
    return std::min(wanted, room / std::max<size_t>(pieceSize + 1, 1));
}

/// A nesting depth near the node depth limit, near what the bracket limit allows, or small.
size_t someDepth(Random& random) {
    namespace limits = engine::limits;
    switch (below(random, 3)) {
        case 0:
            return 1 + below(random, 8);
        case 1:
            return limits::kMostNodeDepth - 2 + below(random, 5);
        default:
            return limits::kMostLayoutNesting / 2 - 2 + below(random, 5);
    }
}

/// Edits the layout as a tree, within `room` bytes more; false when there was nothing to edit.
bool mutateTree(Json& document, Random& random, size_t room) {
    std::vector<Json*> nodes = nodesOf(document);
    if (nodes.empty())
        return false;
    Json& node = *nodes[below(random, nodes.size())];
    switch (below(random, 7)) {
        case 0: {  // nest the node's children under a chain of new nodes (moved, not copied)
            Json inner = Json::array();
            if (auto children = node.find("children"); children != node.end())
                inner = std::move(*children);
            for (size_t i = copiesWithin(someDepth(random), 16, room); i > 0; --i) {
                Json wrapper = Json::object();
                wrapper["children"] = std::move(inner);
                inner = Json::array();
                inner.push_back(std::move(wrapper));
            }
            node["children"] = std::move(inner);
            return true;
        }
        case 1: {  // copy a child many times
            auto children = node.find("children");
            if (children == node.end() || !children->is_array() || children->empty())
                return false;
            const Json child = (*children)[below(random, children->size())];
            const size_t size = child.dump().size();
            for (size_t i = copiesWithin(someCount(random), size, room); i > 0; --i)
                children->push_back(child);
            return true;
        }
        case 2: {  // copy a track's keyframes many times, or give the node a track
            if (!node.contains("animation") || !node["animation"].is_object()) {
                node["animation"] = {{"t", {{"rotation", {{{"time", 0}, {"value", 0}}}}}}};
                return true;
            }
            for (auto& [timeline, tracks] : node["animation"].items()) {
                if (!tracks.is_object())
                    continue;
                for (auto& [property, keys] : tracks.items()) {
                    if (!keys.is_array() || keys.empty())
                        continue;
                    const Json key = keys.back();
                    const size_t size = key.dump().size();
                    for (size_t i = copiesWithin(someCount(random), size, room); i > 0; --i)
                        keys.push_back(key);
                    return true;
                }
            }
            return false;
        }
        case 3: {  // more timelines, with callbacks and sounds
            Json& timelines = document["timelines"];
            if (!timelines.is_array())
                timelines = Json::array();
            const size_t first = timelines.size();
            for (size_t i = copiesWithin(someCount(random), 110, room); i > 0; --i) {
                timelines.push_back({{"name", "t" + std::to_string(first + i)},
                                     {"length", 1},
                                     {"callbacks", {{{"time", 1}, {"selector", "s"}}}},
                                     {"sounds", {{{"time", 1}, {"file", "wav/x.mp3"}}}}});
            }
            return true;
        }
        case 4:  // embed the input in itself
            node["children"].push_back({{"type", "SubLayout"}, {"file", "ccb/self.ccbi"}});
            return node["children"].is_array();
        case 5: {  // a kind's values
            static const char* kinds[] = {"Sprite", "LabelBMFont",    "LabelTTF",   "MenuItemImage",
                                          "Menu",   "ParticleSystem", "LayerColor", "Node"};
            node["type"] = kinds[below(random, std::size(kinds))];
            return true;
        }
        default: {  // a number near a limit
            static const char* keys[] = {"tag", "z", "opacity", "rotation", "scale", "fontSize"};
            node[keys[below(random, std::size(keys))]] = someCount(random);
            return true;
        }
    }
}

/// Puts `count` '[' before a point of the text and as many ']' after a later one.
std::string nestBrackets(std::string text, Random& random) {
    const size_t count = 1 + below(random, 2 * engine::limits::kMostLayoutNesting);
    const size_t from = below(random, text.size() + 1);
    const size_t to = from + below(random, text.size() - from + 1);
    text.insert(to, std::string(count, ']'));
    text.insert(from, std::string(count, '['));
    return text;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    Random random(seed);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string mutated;
    const size_t choice = below(random, 4);
    if (choice == 0) {
        mutated = nestBrackets(std::string(text), random);
    } else if (choice == 1 &&
               !engine::jsonNestsDeeperThan(text, engine::limits::kMostLayoutNesting)) {
        // Writing the tree back recurses once per level: it is at most the limit and the few
        // score levels a chain adds.
        Json document = Json::parse(text, nullptr, false);
        const size_t room = maxSize > size ? maxSize - size : 0;
        if (!document.is_discarded() && mutateTree(document, random, room))
            mutated = document.dump(below(random, 2) ? -1 : 1);
    }
    if (mutated.empty() || mutated.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, mutated.data(), mutated.size());
    return mutated.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::quietEngine();
    fuzz::writeInput("ccb/self.ccbi", data, size);
    auto library = engine::NodeLoaderLibrary::create();
    library->registerDefaultNodeLoaders();
    library->setAcceptUnknownClasses(true);
    auto reader = engine::make<engine::LayoutReader>(library);
    engine::Ref<engine::Node> root = reader->readNodeGraphFromText(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.ccbi");
    if (root) {
        // On the stage for a few frames, every timeline started: the tree is walked, bound to
        // its timelines and animated.
        root->onEnter();
        if (const auto& manager = reader->getAnimationManager()) {
            for (const std::string& name : manager->timelineNames())
                manager->runTimeline(name);
        }
        for (int frame = 0; frame < 3; ++frame)
            fuzz::quietEngine().director().drawFrame(1.0f / 60, nullptr);
        root->onExit();
        root->cleanup();
    }
    // Every input names pictures and fonts of its own: the caches start empty for the next.
    root = nullptr;
    reader = nullptr;
    fuzz::quietEngine().textures().removeAllTextures();
    fuzz::quietEngine().fonts().removeUnusedFonts();
    return 0;
}
