/*
 * Finds nodes of the live tree by the names a script uses, and turns that tree into JSON.
 * findPath() takes one findStep() for a name after another, and findStep() walks the tree in
 * drawing order and tests nodes with answersTo(). The results are raw pointers into the tree, good
 * only for as long as the tree keeps the node.
 */
#include "NodeQuery.h"

#include <functional>

#include "engine/director/Transition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

namespace script {

bool answersTo(const engine::Node& node, const std::string& name) {
    if (node.getName() == name || node.getMemberName() == name)
        return true;
    const auto* item = dynamic_cast<const engine::MenuItem*>(&node);
    return item && item->getSelectorName() == name;
}

void forEachInDrawingOrder(engine::Node* root, const std::function<void(engine::Node*)>& visit) {
    if (!root)
        return;
    // The children must be sorted by z-order, because the first loop stops at the first one that
    // is not negative. With children at -2, -1, 0 and 3 the visits go -2, -1, the root, 0, 3.
    const auto& children = root->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) {
        forEachInDrawingOrder(children[i].get(), visit);
    }
    visit(root);
    for (; i < children.size(); ++i)
        forEachInDrawingOrder(children[i].get(), visit);
}

engine::Node* findStep(engine::Node* root, const std::string& step) {
    if (!root)
        return nullptr;
    if (!step.empty() && step[0] == '#') {
        return root->getChildByTag(std::stoi(step.substr(1)));
    }
    engine::Node* found = nullptr;
    // Walk the whole tree but keep the first match in drawing order.
    forEachInDrawingOrder(root, [&](engine::Node* node) {
        if (!found && node != root && answersTo(*node, step))
            found = node;
    });
    // The root comes last, so a descendant of the same name wins over it.
    if (!found && answersTo(*root, step))
        found = root;
    return found;
}

// An empty path gives back `root` itself. `failedStep` may be null, and is left alone when the
// path is found.
engine::Node* findPath(engine::Node* root, const std::vector<std::string>& path,
                       std::string* failedStep) {
    engine::Node* node = root;
    for (const std::string& step : path) {
        node = findStep(node, step);
        if (!node) {
            if (failedStep)
                *failedStep = step;
            return nullptr;
        }
    }
    return node;
}

// The point (0, 0) is measured from the anchor, so it is the anchor itself.
engine::Vec2 anchorInWorld(const engine::Node& node) {
    return node.convertToWorldSpaceAR({0, 0});
}

namespace {
engine::Json rectJson(const engine::Rect& r) {
    return {
        {"x", r.origin.x}, {"y", r.origin.y}, {"width", r.size.width}, {"height", r.size.height}};
}

engine::Json describe(engine::Node* node) {
    engine::Json out = engine::Json::object();
    out["class"] = std::string(node->className());
    if (!node->getName().empty())
        out["name"] = node->getName();
    if (!node->getMemberName().empty())
        out["member"] = node->getMemberName();
    if (auto* item = dynamic_cast<engine::MenuItem*>(node);
        item && !item->getSelectorName().empty()) {
        out["selector"] = item->getSelectorName();
    }
    out["tag"] = node->getTag();
    out["z"] = node->getZOrder();
    out["visible"] = node->isVisible();
    const engine::Vec2 at = anchorInWorld(*node);
    out["position"] = {{"x", at.x}, {"y", at.y}};
    const engine::Size size = node->getContentSize();
    out["size"] = {{"width", size.width}, {"height", size.height}};
    const engine::Node* parent = node->getParent();
    const engine::Rect box = node->boundingBox();
    // A bounding box is in the parent's coordinates, so the parent's transform takes it to the
    // world. Without a parent it is used as it stands.
    out["box"] = rectJson(parent ? parent->nodeToWorldTransform().apply(box) : box);
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
        out["picture"] = sprite->pictureName();
    if (auto* label = dynamic_cast<engine::Label*>(node))
        out["text"] = label->getString();
    engine::Json children = engine::Json::array();
    for (const auto& child : node->getChildren())
        children.push_back(describe(child.get()));
    if (!children.empty())
        out["children"] = std::move(children);
    return out;
}
}  // namespace

std::string sceneClass(engine::Scene* scene) {
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) {
        scene = transition->getInScene();
    }
    // Tested after the transition is looked through, so a transition without an incoming scene
    // ends here too.
    if (!scene) return "no scene";
    const auto& children = scene->getChildren();
    return std::string(children.empty() ? scene->className() : children.front()->className());
}

engine::Json dumpTree(engine::Node* root) {
    return root ? describe(root) : engine::Json::object();
}

}  // namespace script
