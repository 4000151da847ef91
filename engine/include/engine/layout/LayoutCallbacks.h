// The three ways a layout talks to the objects it builds.
//
// While a layout is read, the reader looks for these interfaces (by dynamic_cast) on the node a
// member or selector is meant for: the document root, the root of an embedded sub-layout or
// custom-class node, or the owner object passed to the reader. The game's scene classes
// implement them to bind their fields, answer their buttons and timeline callbacks, and finish
// their set-up once their part of the layout has been read.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Menu.h"

namespace engine {

class Node;
class Object;

/// What a timeline's callback channel calls; `sender` is the layout's root node.
using TimelineCallback = std::function<void(Node* sender)>;

/// Receives the nodes that a layout binds under a member name.
class LayoutMemberBinder {
  public:
    virtual ~LayoutMemberBinder() = default;
    /// Offered `node` under `memberName` for `target`; answers true when it took the node.
    virtual bool onAssignLayoutMember(Object* target, const std::string& memberName,
                                      Node* node) = 0;
};

/// Answers the selector names that a layout's buttons and timelines call.
class LayoutSelectorResolver {
  public:
    virtual ~LayoutSelectorResolver() = default;
    /// The callback of a menu item's selector, or an empty function when `name` is not known.
    virtual MenuCallback resolveMenuSelector(Object* target, const std::string& name) = 0;
    /// The callback of a timeline keyframe's selector, or an empty function.
    virtual TimelineCallback resolveTimelineCallback(Object* target, const std::string& name) = 0;
};

/// Told when the part of the layout that belongs to a node has been read.
class LayoutLoadedListener {
  public:
    virtual ~LayoutLoadedListener() = default;
    /// Called once per read, after the node's subtree was built and its members were bound.
    virtual void onLayoutLoaded(Node* node) = 0;
};

}  // namespace engine
