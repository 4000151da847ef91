// The scene graph's node: a transform, a place among its siblings, and a life on the stage.
//
// Contents
//   - transform: position, anchor point, content size, scale, rotation (degrees, clockwise on
//     screen), and the conversions between world and node space
//   - tree: parent, children ordered by z-order then by arrival, tags and names
//   - look: visibility, colour and opacity (both cascade to the children as they are drawn)
//   - life: enter/exit of the stage, actions and schedules, timeline exemption
//
// Every setter of what a node shows tells the engine that the picture changed
// (Engine::notePictureChange), so that a frame in which nothing changed is not drawn.
//
// Coordinates are design units with y growing upward; the game gives the design area's size
// to the director at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"

namespace engine {

class Action;
class Renderer;

/// Tag of a node that has none.
inline constexpr int kNoTag = -1;
/// Repeat count of a schedule that never stops by itself.
inline constexpr unsigned kRepeatForever = 0xffffffffu;

class Node : public Object {
  public:
    static Ref<Node> create();
    Node();
    ~Node() override;

    /// The engine's name of the node's kind ("Node", "Sprite", "Layer"...).
    virtual std::string_view typeName() const { return "Node"; }
    /// The custom class that a layout named for this node, or its type name.
    std::string_view className() const;
    void setCustomClassName(std::string name) { customClassName_ = std::move(name); }
    /// Marks the node as a stand-in for what a layout could not read (its file or loader),
    /// which the reader has reported: whoever binds it need not report it again.
    void markStandIn() { standIn_ = true; }
    bool isStandIn() const { return standIn_; }

    // --- transform -------------------------------------------------------------------------
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    /// Anchor in unit coordinates of the content size: (0.5, 0.5) is the centre.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchorPoint_; }
    /// The anchor point in node units (anchor * content size).
    Vec2 getAnchorPointInPoints() const { return anchorInPoints_; }
    /// When set, the position places the node's origin instead of its anchor (layers, scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }

    void setScale(float scale);
    void setScaleX(float scale);
    void setScaleY(float scale);
    /// The x scale; both must be equal for a uniform reading to make sense.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    /// Rotation in degrees, clockwise as seen on screen.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    /// From node space (origin at the bottom-left of the content) to the parent's space.
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// Like the two above, measured from the anchor point instead of the origin.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    /// The content rectangle in the parent's space (axis-aligned hull when rotated).
    Rect boundingBox() const;

    // --- tree --------------------------------------------------------------------------------
    /// Adds a child; z-order and tag default to the child's own.
    virtual void addChild(const Ref<Node>& child);
    virtual void addChild(const Ref<Node>& child, int zOrder);
    virtual void addChild(const Ref<Node>& child, int zOrder, int tag);
    /// Removes a child. With cleanup, its actions and schedules (and its subtree's) stop.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    /// Moves a child to a new z-order; it goes after its new equals.
    void reorderChild(Node* child, int zOrder);
    /// Moves this node to a new z-order among its siblings.
    void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }

    Node* getParent() const { return parent_; }
    /// The children in drawing order (z-order, then order of arrival).
    const std::vector<Ref<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    /// The first node below this one (this one excluded) that answers to `name` by its layout
    /// name or by the member name it was bound under, searched depth first: a child, then the
    /// child's subtree, then the next child, children in drawing order. Null when none answers
    /// or `name` is empty.
    Node* findDescendantByName(std::string_view name) const;

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    /// The node's name in its layout (play scripts and look-ups find nodes by it).
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }
    /// The member name a layout bound this node under ("m_spBoy"), if any.
    void setMemberName(std::string name) { memberName_ = std::move(name); }
    const std::string& getMemberName() const { return memberName_; }

    void setUserObject(Ref<Object> object) { userObject_ = std::move(object); }
    Object* getUserObject() const { return userObject_.get(); }

    // --- look ----------------------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    /// True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    virtual void setColor(Color3B color);
    Color3B getColor() const { return color_; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    /// Whether this node's colour and opacity multiply into its children's. Off by default, so
    /// that a sprite tinted black keeps the white eyes put on it; menus and buttons turn it on.
    void setCascadeColorEnabled(bool enabled);
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    /// Draws this node and its subtree (children below z 0 first, then this node, then the rest).
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform,
                       Color4B parentColor);
    /// Draws this node alone, with its world transform and the colour it shows.
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*world*/, Color4B /*color*/) {
    }

    // --- life on the stage -------------------------------------------------------------------
    /// Called when the node (or an ancestor scene) enters the stage; resumes actions/schedules.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    /// Called when the node leaves the stage; pauses its actions and schedules.
    virtual void onExit();
    /// Stops all actions and schedules of this subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions -------------------------------------------------------------------------------
    /// Starts an action on this node and returns it.
    Action* runAction(const Ref<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // --- schedules -----------------------------------------------------------------------------
    using ScheduleCallback = std::function<void(float)>;
    /// Calls `callback` every `interval` seconds (every frame for 0), `repeat` + 1 times after a
    /// first `delay`. Scheduling the same key again changes its interval.
    void schedule(const std::string& key, ScheduleCallback callback, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    /// Calls `callback` once after `delay` seconds.
    void scheduleOnce(const std::string& key, ScheduleCallback callback, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();
    /// Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- timelines -----------------------------------------------------------------------------
    /// Keeps this node out of every timeline start until linkToTimelines().
    void detachFromTimelines() { detachedFromTimelines_ = true; }
    void linkToTimelines() { detachedFromTimelines_ = false; }
    bool isDetachedFromTimelines() const { return detachedFromTimelines_; }

  protected:
    /// The transform changed: it is computed again when next asked for, and drawn.
    void markTransformDirty();
    void sortChildrenIfNeeded() const;
    /// Called by the tree when this node gains or loses a parent.
    virtual void setParent(Node* parent) { parent_ = parent; }

  private:
    void insertChild(const Ref<Node>& child, int zOrder);
    void detachChild(size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchorPoint_;
    Vec2 anchorInPoints_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorForPosition_ = false;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    Node* parent_ = nullptr;
    mutable std::vector<Ref<Node>> children_;
    mutable bool childrenNeedSort_ = false;
    int zOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    int tag_ = kNoTag;
    std::string name_;
    std::string memberName_;
    std::string customClassName_;
    Ref<Object> userObject_;

    bool visible_ = true;
    bool standIn_ = false;
    Color3B color_ = Color3B::white();
    std::uint8_t opacity_ = 255;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;

    bool running_ = false;
    bool detachedFromTimelines_ = false;
};

}  // namespace engine
