// Node loaders: how a layout turns a node kind or a custom class name into a node.
//
// A layout names the kind of every node ("Sprite", "Layer"...) and, for the game's own classes,
// a custom class ("Round10", "MenuLayer"). The reader asks the loader library for the loader of
// the class, or of the kind when there is no class, and lets it make the node; the reader then
// applies the node's properties itself.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/scene/Node.h"

namespace engine {

/// Makes the nodes of one kind or class.
class NodeLoader : public Object {
  public:
    /// A new node; `description` is the node's entry in the layout (most loaders ignore it).
    virtual Ref<Node> createNode(const Json& description) = 0;
};

/// A loader for a class with a static create() (the shape of the game's own classes).
template <class T>
class CreateFunctionLoader : public NodeLoader {
  public:
    Ref<Node> createNode(const Json&) override { return T::create(); }
};

/// Loaders by class name, with the engine's loaders for its own node kinds.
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
