/*
 * Keeps the scene tree: a node owns its children through Ref, while a child points back to its
 * parent with a plain pointer. Drawing goes down the tree, joining transforms and colours on the
 * way, and world transforms are found by climbing up it. Entering and leaving the stage also pass
 * down from parent to child and switch the running flag, which decides whether new actions and
 * schedules start paused. Those live in the engine's shared managers, keyed by the node. Changes
 * to look, place or children note a picture change.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Scheduler.h"

namespace engine {
namespace {
// Global order of arrival keeps siblings of equal z-order in the order they were added.
std::uint64_t nextArrival = 1;
}  // namespace

Ref<Node> Node::create() {
    return make<Node>();
}

Node::Node() = default;

Node::~Node() {
    // The managers know this node by address, so its entries must go before the memory does. A
    // node can also die when there is no Engine left to ask.
    if (Engine::exists()) {
        Engine::get().actions().removeAllActionsFromTarget(this);
        Engine::get().scheduler().unscheduleAll(this);
    }
    // Children held by another Ref outlive this node and must not keep a pointer to it.
    for (auto& child : children_)
        child->setParent(nullptr);
}

std::string_view Node::className() const {
    // The view points into the node's own string when a custom name is set, so it must not outlast
    // that name.
    return customClassName_.empty() ? typeName() : std::string_view(customClassName_);
}

// --- transform ---------------------------------------------------------------------------------

void Node::markTransformDirty() {
    // Only this node's matrix is cached, relative to its parent, so descendants need no marking
    // when it moves.
    transformDirty_ = true;
    Engine::notePictureChange();
}

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
    // The anchor in points depends on both anchor and size, so both setters recompute it: a size
    // of 200 by 100 with anchor (0.5, 0.5) gives (100, 50).
    anchorInPoints_ = {contentSize_.width * anchor.x, contentSize_.height * anchor.y};
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    anchorInPoints_ = {size.width * anchorPoint_.x, size.height * anchorPoint_.y};
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float scale) {
    scaleX_ = scale;
    markTransformDirty();
}

void Node::setScaleY(float scale) {
    scaleY_ = scale;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

const AffineTransform& Node::nodeToParentTransform() const {
    if (transformDirty_) {
        // Scale and rotate about the anchor, then put the anchor at the position. A layer that
        // ignores its anchor for positioning puts its origin there instead.
        Vec2 translate = position_;
        if (ignoreAnchorForPosition_)
            translate += anchorInPoints_;
        // The rightmost step applies first. With position (300, 200), anchor point (100, 50) and
        // no turn or scale, the node's origin lands at (200, 150); if the anchor is ignored for
        // positioning, it lands at (300, 200). The angle is negated, so positive degrees turn
        // against AffineTransform's own direction.
        transform_ = AffineTransform::translation(translate.x, translate.y) *
                     AffineTransform::rotation(-degreesToRadians(rotation_)) *
                     AffineTransform::scaling(scaleX_, scaleY_) *
                     AffineTransform::translation(-anchorInPoints_.x, -anchorInPoints_.y);
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    // Each ancestor's matrix goes on the left, up to the root. The product is not cached, so a
    // call costs one step per level.
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // The AR forms measure from the anchor instead of the node's origin: the world point under the
    // anchor gives (0, 0).
    return convertToNodeSpace(worldPoint) - anchorInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorInPoints_);
}

Rect Node::boundingBox() const {
    // The box is in the parent's space and covers this node's content size only, not its children.
    return nodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

// --- tree ----------------------------------------------------------------------------------------

void Node::addChild(const Ref<Node>& child) {
    addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(const Ref<Node>& child, int zOrder) {
    addChild(child, zOrder, child->tag_);
}

void Node::addChild(const Ref<Node>& child, int zOrder, int tag) {
    assert(child && "adding an empty child");
    assert(!child->parent_ && "the child already has a parent: remove it first");
    assert(child.get() != this && "a node cannot be its own child");
    // Where asserts are compiled out, a bad child is ignored and the tree stays as it was.
    if (!child || child->parent_ || child.get() == this)
        return;
    insertChild(child, zOrder);
    child->tag_ = tag;
    // The parent is set before the child enters, so its enter steps can already look up the tree.
    child->setParent(this);
    child->orderOfArrival_ = nextArrival++;
    // A child that joins a running parent gets both enter steps at once; otherwise they come when
    // the parent enters.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(const Ref<Node>& child, int zOrder) {
    children_.push_back(child);
    child->zOrder_ = zOrder;
    childrenNeedSort_ = true;
    Engine::notePictureChange();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const Ref<Node>& c) { return c.get() == child; });
    if (it != children_.end())
        detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(size_t index, bool cleanup) {
    Ref<Node> child = children_[index];  // keep it alive through its exit
    // The exit steps run while the parent is still set, so they can still reach it.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its actions and schedules, paused by onExit, and they resume
    // if it enters again.
    if (cleanup)
        child->cleanup();
    child->setParent(nullptr);
    // The exit steps may have changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end())
        children_.erase(it);
    Engine::notePictureChange();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Taking the list out first keeps the children alive through the loop and lets exit steps
    // change children_ without disturbing it. A child added meanwhile stays.
    std::vector<Ref<Node>> removed = std::move(children_);
    children_.clear();
    Engine::notePictureChange();
    for (auto& child : removed) {
        if (running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup)
            child->cleanup();
        child->setParent(nullptr);
    }
}

void Node::removeFromParent(bool cleanup) {
    // The parent may hold the last Ref, so this node can be gone when the call returns; nothing
    // may touch it afterwards.
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this)
        return;
    child->zOrder_ = zOrder;
    // A fresh arrival number puts the child after siblings of equal z-order, even if its own did
    // not change: A, B, C at 0 become B, C, A when A is reordered to 0.
    child->orderOfArrival_ = nextArrival++;
    childrenNeedSort_ = true;
    Engine::notePictureChange();
}

void Node::setZOrder(int zOrder) {
    if (parent_) {
        parent_->reorderChild(this, zOrder);
    } else {
        // With no parent there is nothing to sort; addChild without a z-order picks this value up
        // later.
        zOrder_ = zOrder;
    }
}

void Node::sortChildrenIfNeeded() const {
    // Adding and reordering only raise the flag, so many changes in a row cost one sort at the
    // next read or draw.
    if (!childrenNeedSort_)
        return;
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Ref<Node>& a, const Ref<Node>& b) {
                         if (a->zOrder_ != b->zOrder_)
                             return a->zOrder_ < b->zOrder_;
                         return a->orderOfArrival_ < b->orderOfArrival_;
                     });
    childrenNeedSort_ = false;
}

const std::vector<Ref<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    // With duplicate tags the first child in drawing order wins.
    for (const auto& child : getChildren()) {
        if (child->tag_ == tag)
            return child.get();
    }
    return nullptr;
}

Node* Node::findDescendantByName(std::string_view name) const {
    // Unnamed nodes would match an empty name.
    if (name.empty())
        return nullptr;
    for (const auto& child : getChildren()) {
        if (child->name_ == name || child->memberName_ == name)
            return child.get();
        // Each child's whole subtree is searched before its next sibling. This node itself is not
        // tested.
        if (Node* found = child->findDescendantByName(name))
            return found;
    }
    return nullptr;
}

// --- look
// ------------------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    visible_ = visible;
    Engine::notePictureChange();
}

void Node::setColor(Color3B color) {
    color_ = color;
    Engine::notePictureChange();
}

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
    Engine::notePictureChange();
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    Engine::notePictureChange();
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    Engine::notePictureChange();
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_)
            return false;
    }
    return true;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, Color4B parentColor) {
    if (!visible_)
        return;
    const AffineTransform world = parentTransform * nodeToParentTransform();
    // Channels multiply as int and divide by 255, rounding down: 200 under a parent's 128 gives
    // 25600 / 255 = 100.
    const Color4B shown{static_cast<std::uint8_t>(color_.r * parentColor.r / 255),
                        static_cast<std::uint8_t>(color_.g * parentColor.g / 255),
                        static_cast<std::uint8_t>(color_.b * parentColor.b / 255),
                        static_cast<std::uint8_t>(opacity_ * parentColor.a / 255)};
    // Children get this node's own result only where cascading is on. With opacity 128 under a
    // parent's 255, they get 128 when it cascades and 255 when it does not.
    const Color4B passed{
        cascadeColor_ ? shown.r : parentColor.r, cascadeColor_ ? shown.g : parentColor.g,
        cascadeColor_ ? shown.b : parentColor.b, cascadeOpacity_ ? shown.a : parentColor.a};
    sortChildrenIfNeeded();
    size_t i = 0;
    // Children below zero go behind the node's own picture, the rest in front: z-orders -1, 0, 2
    // draw as -1, the node, 0, 2. Stopping at the first non-negative one relies on the sort above.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(renderer, world, passed);
    }
    draw(renderer, world, shown);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, world, passed);
}

// --- life on the stage -------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk, so a child added by an enter step is entered by addChild; the copy
    // below does not hold it.
    running_ = true;
    // Children may leave or join while they enter; walk a copy.
    std::vector<Ref<Node>> children = getChildren();
    for (auto& child : children) {
        // A child that an earlier sibling's enter step removed is skipped.
        if (child->parent_ == this)
            child->onEnter();
    }
    // Starts what was added paused while the node was off the stage.
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Ref<Node>> children = getChildren();
    for (auto& child : children) {
        if (child->parent_ == this)
            child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Ref<Node>> children = getChildren();
    for (auto& child : children) {
        if (child->parent_ == this)
            child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children leave, so a child added during their exit is not entered.
    running_ = false;
    std::vector<Ref<Node>> children = getChildren();
    for (auto& child : children) {
        if (child->parent_ == this)
            child->onExit();
    }
}

void Node::cleanup() {
    // Drops actions and schedules for good, here and in the whole subtree, where onExit only
    // pauses them.
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<Ref<Node>> children = getChildren();
    for (auto& child : children)
        child->cleanup();
}

// --- actions
// -----------------------------------------------------------------------------------------

Action* Node::runAction(const Ref<Action>& action) {
    assert(action && "running an empty action");
    // The last argument asks for a paused start while the node is off the stage; onEnter resumes
    // it.
    Engine::get().actions().addAction(action, this, !running_);
    return action.get();
}

void Node::stopAllActions() {
    Engine::get().actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Engine::get().actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Engine::get().actions().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Engine::get().actions().getActionByTag(tag, const_cast<Node*>(this));
}

size_t Node::numberOfRunningActions() const {
    return Engine::get().actions().numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- schedules
// ---------------------------------------------------------------------------------------

void Node::schedule(const std::string& key, ScheduleCallback callback, float interval,
                    unsigned repeat, float delay) {
    Engine::get().scheduler().schedule(this, key, std::move(callback), interval, repeat, delay,
                                       !running_);
}

void Node::scheduleOnce(const std::string& key, ScheduleCallback callback, float delay) {
    // Zero repeats after the first call make it fire once, when the delay has passed.
    schedule(key, std::move(callback), 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Engine::get().scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Engine::get().scheduler().isScheduled(const_cast<Node*>(this), key);
}

void Node::unscheduleAllSelectors() {
    Engine::get().scheduler().unscheduleAll(this);
}

void Node::scheduleUpdate() {
    // The callback holds a plain pointer to this node; the destructor's unscheduleAll takes it
    // away in time.
    Engine::get().scheduler().scheduleUpdate(
        this, [this](float dt) { update(dt); }, 0, !running_);
}

void Node::unscheduleUpdate() {
    Engine::get().scheduler().unscheduleUpdate(this);
}

void Node::pauseSchedulerAndActions() {
    // Affects this node alone; onEnter and onExit reach the descendants by their own walk.
    Engine::get().scheduler().pauseTarget(this);
    Engine::get().actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Engine::get().scheduler().resumeTarget(this);
    Engine::get().actions().resumeTarget(this);
}

}  // namespace engine
