// The loaders of the engine's own node kinds (layout-internal), one file each.
#pragma once

#include <string_view>

#include "engine/layout/NodeLoader.h"

namespace engine::kinds {

/// The loader of the kind T: makes a T, applies the properties of T's nodes (the overrides) and
/// those of every node. A node that a custom class's loader made of another kind has only the
/// latter.
template <class T>
class KindLoader : public NodeLoader {
  public:
    Ref<Node> createNode(const Json&) override { return make<T>(); }
    void applyContent(Node& node, NodeProperties& properties) final {
        if (auto* typed = dynamic_cast<T*>(&node))
            applyContentTo(*typed, properties);
    }
    bool applyProperty(Node& node, std::string_view key, const Json& value,
                       NodeProperties& properties) final {
        auto* typed = dynamic_cast<T*>(&node);
        return (typed && applyPropertyTo(*typed, key, value, properties)) ||
               applyNodeProperty(node, key, value, properties);
    }

  protected:
    virtual void applyContentTo(T&, NodeProperties&) {}
    virtual bool applyPropertyTo(T&, std::string_view, const Json&, NodeProperties&) {
        return false;
    }
};

Ref<NodeLoader> spriteLoader();
Ref<NodeLoader> menuItemImageLoader();
Ref<NodeLoader> labelBMFontLoader();
Ref<NodeLoader> labelTTFLoader();
Ref<NodeLoader> particleSystemLoader();

}  // namespace engine::kinds
