// Reads a layout file (our JSON format, docs/layout-format.md) into a node tree.
//
// The reader makes every node through the loader of its custom class or of its kind, has the
// loader of its kind apply its properties (NodeLoader.h), offers member names to the binder of
// their target, resolves menu and timeline selectors through the target's resolver, tells
// loaded-listeners when their part has been read, and builds the layout's animation manager.
// Embedded sub-layouts are read with a manager of their own, kept as the user object of the
// sub-layout's root node.
//
// A missing file or malformed text yields no node; smaller faults (an unknown kind or class, a
// bad property, a selector nobody answers, a member nobody takes) give one error line naming
// the file and the place in it, and the layout is built around them.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutCallbacks.h"
#include "engine/layout/NodeLoader.h"
#include "engine/scene/Node.h"

namespace engine {

class LayoutReader : public Object {
  public:
    /// A reader on `library`. Its own binder, resolver and listener are asked only after the
    /// target object's own (the game passes none).
    explicit LayoutReader(Ref<NodeLoaderLibrary> library, LayoutMemberBinder* binder = nullptr,
                          LayoutSelectorResolver* resolver = nullptr,
                          LayoutLoadedListener* listener = nullptr);
    ~LayoutReader() override;

    /// Reads the layout asset at `path`; members and selectors aimed at the owner go to
    /// `owner`. Null (with one error line) when the file cannot be read or parsed.
    Ref<Node> readNodeGraphFromFile(const std::string& path, Object* owner = nullptr);
    /// Same, from layout text already in memory; `name` stands for the file in messages.
    Ref<Node> readNodeGraphFromText(std::string_view text, const std::string& name,
                                    Object* owner = nullptr);

    /// The animation manager of the last layout read (null before, or after a failed read).
    const Ref<AnimationManager>& getAnimationManager() const { return animationManager_; }

  private:
    friend class LayoutDocument;

    Ref<NodeLoaderLibrary> library_;
    LayoutMemberBinder* binder_;
    LayoutSelectorResolver* resolver_;
    LayoutLoadedListener* listener_;
    Ref<AnimationManager> animationManager_;
};

}  // namespace engine
