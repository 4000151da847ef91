// Finding nodes of the running scene by name, as play scripts name them, and describing the
// tree for dumps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace script {

/// True when the node answers to `name`: its layout name, its member name, or (menu items)
/// its selector name.
bool answersTo(const engine::Node& node, const std::string& name);

/// The first node under `root` (root included) in drawing order that answers to `name`, or
/// null. A step "#TAG" finds a direct child by tag instead.
engine::Node* findStep(engine::Node* root, const std::string& step);

/// Follows a path of steps ("m_boy", "m_spBody"): each step searches under the node found for
/// the one before. Null when a step finds nothing; `failedStep` then names it.
engine::Node* findPath(engine::Node* root, const std::vector<std::string>& path,
                       std::string* failedStep);

/// The world position of a node's anchor point.
engine::Vec2 anchorInWorld(const engine::Node& node);

/// Calls `visit` for every node under `root` in drawing order.
void forEachInDrawingOrder(engine::Node* root, const std::function<void(engine::Node*)>& visit);

/// The class of a scene's root node (the layout's root), looking through a running transition
/// at the scene it brings in; "no scene" for none.
std::string sceneClass(engine::Scene* scene);

/// The node tree as JSON: class, names, tag, z-order, visibility, world anchor position, world
/// bounding box, content size, picture and label text.
engine::Json dumpTree(engine::Node* root);

}  // namespace script
