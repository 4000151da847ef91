/*
 * Turns the key and value pairs of a layout description into setter calls on nodes, and keeps the
 * table that picks a loader by class name. A loader creates a node, then applyProperty sets one
 * property per call, falling back on the set common to all nodes. The library must be filled
 * through its register methods before loaderFor can find anything.
 */
#include "engine/layout/NodeLoader.h"

#include <algorithm>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "layout/kinds/KindLoader.h"

namespace engine {
namespace {
// A layout's number as a tag or a z-order: held to what an int holds (the fuzzer wrote 1e300).
int wholeNumber(float number) {
    // The next float up is 2^31 itself, which an int can't hold, so 3e9 gives 2147483520. The cast
    // drops fractions toward zero: -2.9 becomes -2.
    constexpr float kMost = 2147483520.f;  // the largest float below 2^31
    return static_cast<int>(std::clamp(number, -kMost, kMost));
}
}  // namespace

// Null means the key is absent; a key whose value is a JSON null still gives a pointer.
const Json* NodeProperties::find(std::string_view key) const {
    const Json& description = entry();
    auto it = description.find(key);
    return it == description.end() ? nullptr : &*it;
}

void NodeLoader::applyContent(Node&, NodeProperties&) {}

bool NodeLoader::applyProperty(Node& node, std::string_view key, const Json& value,
                               NodeProperties& properties) {
    return applyNodeProperty(node, key, value, properties);
}

// The result tells whether the key is known, not whether the value was usable: a value that can't
// be read leaves the node as it was and still returns true.
bool NodeLoader::applyNodeProperty(Node& node, std::string_view key, const Json& value,
                                   NodeProperties& properties) {
    Vec2 pair;
    float number = 0;
    bool flag = false;
    std::string text;
    Color3B color;
    if (key == "position") {
        if (properties.readVec2(key, value, pair))
            node.setPosition(pair);
    } else if (key == "anchor") {
        if (properties.readVec2(key, value, pair))
            node.setAnchorPoint(pair);
    } else if (key == "size") {
        if (properties.readVec2(key, value, pair))
            node.setContentSize({pair.x, pair.y});
    } else if (key == "scale") {
        // A single number scales both axes alike, so it must be tested before the value is read as
        // a pair.
        if (value.is_number()) {
            node.setScale(value.get<float>());
        } else if (properties.readVec2(key, value, pair)) {
            node.setScaleX(pair.x);
            node.setScaleY(pair.y);
        }
    } else if (key == "rotation") {
        if (properties.readNumber(key, value, number))
            node.setRotation(number);
    } else if (key == "visible") {
        if (properties.readBool(key, value, flag))
            node.setVisible(flag);
    } else if (key == "color") {
        if (properties.readColor(key, value, color))
            node.setColor(color);
    } else if (key == "opacity") {
        // Clamping comes before the cast because a float outside the byte's range has no defined
        // conversion: 300 gives 255, -5 gives 0.
        if (properties.readNumber(key, value, number))
            node.setOpacity(static_cast<std::uint8_t>(std::clamp(number, 0.f, 255.f)));
    } else if (key == "tag") {
        if (properties.readNumber(key, value, number))
            node.setTag(wholeNumber(number));
    } else if (key == "z") {
        if (properties.readNumber(key, value, number))
            node.setZOrder(wholeNumber(number));
    } else if (key == "name") {
        if (properties.readString(key, value, text))
            node.setName(text);
    } else {
        return false;
    }
    return true;
}

namespace {

/// A kind with no properties beyond those of every node.
template <class T>
class PlainKindLoader final : public NodeLoader {
  public:
    Ref<Node> createNode(const Json&) override { return make<T>(); }
};

}  // namespace

Ref<NodeLoaderLibrary> NodeLoaderLibrary::create() {
    return make<NodeLoaderLibrary>();
}

// A name registered twice keeps the later loader.
void NodeLoaderLibrary::registerNodeLoader(std::string className, Ref<NodeLoader> loader) {
    loaders_[std::move(className)] = std::move(loader);
}

// Replaces loaders already registered under these names, so a custom one for "Sprite", say, must
// be registered afterwards.
void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader("Node", make<PlainKindLoader<Node>>());
    registerNodeLoader("Layer", make<PlainKindLoader<Layer>>());
    registerNodeLoader("LayerColor", make<PlainKindLoader<LayerColor>>());
    registerNodeLoader("Menu", make<PlainKindLoader<Menu>>());
    registerNodeLoader("Sprite", kinds::spriteLoader());
    registerNodeLoader("MenuItemImage", kinds::menuItemImageLoader());
    registerNodeLoader("LabelBMFont", kinds::labelBMFontLoader());
    registerNodeLoader("LabelTTF", kinds::labelTTFLoader());
    registerNodeLoader("ParticleSystem", kinds::particleSystemLoader());
}

// The library keeps its reference; the caller gets a borrowed pointer, which registering the same
// name again may invalidate.
NodeLoader* NodeLoaderLibrary::loaderFor(std::string_view className) const {
    auto it = loaders_.find(className);
    return it == loaders_.end() ? nullptr : it->second.get();
}

}  // namespace engine
