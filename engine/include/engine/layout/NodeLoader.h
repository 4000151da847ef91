// Node loaders: how a layout turns a node kind or a custom class name into a node, and how the
// properties of each kind are applied.
//
// A layout names the kind of every node ("Sprite", "Layer"...) and, for the game's own classes,
// a custom class ("Round10", "MenuLayer"). The reader asks the loader library for the loader of
// the class, or of the kind when there is no class, to make the node. The loader of the kind
// then applies the node's properties: its content first (pictures, text), then each property of
// the entry. A new kind is one loader registered under its name; the reader knows no kinds.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/media/SpriteFrame.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"

namespace engine {

/// One node's entry as its loader reads it. The readers check a value, report a wrong one (one
/// error line naming the layout and the value's place) and then answer false or null.
class NodeProperties {
  public:
    /// The node's entry in the layout.
    virtual const Json& entry() const = 0;
    /// The entry's value at `key`, or null.
    const Json* find(std::string_view key) const;

    virtual bool readNumber(std::string_view key, const Json& value, float& out) = 0;
    virtual bool readVec2(std::string_view key, const Json& value, Vec2& out) = 0;
    virtual bool readColor(std::string_view key, const Json& value, Color3B& out) = 0;
    virtual bool readString(std::string_view key, const Json& value, std::string& out) = 0;
    virtual bool readBool(std::string_view key, const Json& value, bool& out) = 0;
    /// A picture: an image path, {"image": path} or {"frame": name}.
    virtual Ref<SpriteFrame> readPicture(std::string_view key, const Json& value) = 0;
    /// A whole picture file as a frame named by its path (the texture cache reports a missing
    /// file and gives a placeholder).
    virtual Ref<SpriteFrame> imageFrame(const std::string& path) = 0;
    /// The sprite-frame cache's frame of that name, or a placeholder (reported at `key`).
    virtual Ref<SpriteFrame> frameNamed(std::string_view key, const std::string& name) = 0;
    /// The callback of the menu selector `name`, from the target that the entry's
    /// "selectorTarget" names; empty (reported at "selector") when nobody answers it.
    virtual MenuCallback menuSelector(const std::string& name) = 0;
    /// Reports a fault of the value at `key`.
    virtual void error(std::string_view key, const std::string& message) = 0;

  protected:
    ~NodeProperties() = default;
};

/// Makes the nodes of one kind or class, and applies the properties of its kind.
class NodeLoader : public Object {
  public:
    /// A new node; `description` is the node's entry in the layout (most loaders ignore it).
    virtual Ref<Node> createNode(const Json& description) = 0;
    /// Sets what the node shows (pictures, text) before any other property, so that "size"
    /// may override the content size that it gives.
    virtual void applyContent(Node& node, NodeProperties& properties);
    /// Applies the entry's property `key`: the kind's own, else one that every node has. False
    /// when the node has no property of that name (the reader reports it).
    virtual bool applyProperty(Node& node, std::string_view key, const Json& value,
                               NodeProperties& properties);

    /// The properties that every node has: position, anchor, size, scale, rotation, visible,
    /// color, opacity, tag, z and name. False for any other key.
    static bool applyNodeProperty(Node& node, std::string_view key, const Json& value,
                                  NodeProperties& properties);
};

/// A loader for a class with a static create() (the shape of the game's own classes).
template <class T>
class CreateFunctionLoader : public NodeLoader {
  public:
    Ref<Node> createNode(const Json&) override { return T::create(); }
};

/// Loaders by class or kind name, with the engine's loaders for its own node kinds.
class NodeLoaderLibrary : public Object {
  public:
    /// A new library with no loaders.
    static Ref<NodeLoaderLibrary> create();

    /// Registers (or replaces) the loader used for nodes of `className`.
    void registerNodeLoader(std::string className, Ref<NodeLoader> loader);
    /// Registers the engine's loaders: Node, Layer, LayerColor, Sprite, Menu, MenuItemImage,
    /// LabelBMFont, LabelTTF and ParticleSystem.
    void registerDefaultNodeLoaders();
    /// The loader of `className`, or null.
    NodeLoader* loaderFor(std::string_view className) const;

    /// When set, a custom class without a loader quietly gets a node of its kind instead of
    /// an error line (checking layouts before the game's classes exist).
    void setAcceptUnknownClasses(bool accept) { acceptUnknownClasses_ = accept; }
    bool acceptsUnknownClasses() const { return acceptUnknownClasses_; }

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, Ref<NodeLoader>, NameHash, std::equal_to<>> loaders_;
    bool acceptUnknownClasses_ = false;
};

}  // namespace engine
