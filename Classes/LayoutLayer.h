// The layer at the root of a layout: it binds the layout's members to its fields, answers the
// layout's button and timeline selectors by name, and hears when its layout has been read.
// Every screen of the game (title, intro pages, level select, finale, the in-round menu and
// the twenty rounds) is one.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "MemberTable.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutCallbacks.h"
#include "engine/scene/Layer.h"

class LayoutLayer : public engine::Layer,
                    public engine::LayoutMemberBinder,
                    public engine::LayoutSelectorResolver,
                    public engine::LayoutLoadedListener,
                    public engine::AnimationManagerDelegate {
  public:
    ~LayoutLayer() override;

    bool onAssignLayoutMember(engine::Object* target, const std::string& memberName,
                              engine::Node* node) override;
    engine::MenuCallback resolveMenuSelector(engine::Object* target,
                                             const std::string& name) override;
    engine::TimelineCallback resolveTimelineCallback(engine::Object* target,
                                                     const std::string& name) override;
    void onLayoutLoaded(engine::Node*) override {}
    void completedAnimationSequenceNamed(const std::string&) override {}

  protected:
    /// `source` names the class's source file in binding errors ("jni/../../Classes/MainScene").
    explicit LayoutLayer(std::string source);

    /// Answers the layout's button selector `name` with `action` (told which button).
    void addMenuSelector(std::string name, std::function<void(engine::MenuItem*)> action);
    void addMenuSelector(std::string name, std::function<void()> action);
    /// Answers the layout's timeline-callback selector `name` with `action`.
    void addTimelineCallback(std::string name, std::function<void()> action);
    /// Whether destruction also drops every texture no longer in use (the in-round menu leaves
    /// that to its round).
    void setPurgesTexturesWhenDestroyed(bool purge) { purgeTextures_ = purge; }

    /// For `seconds` from now the screen's buttons take no press: the second click of a double
    /// click that opened the screen would otherwise press whatever sits under it.
    void holdButtonsWhileOpening(float seconds);

    /// True when the layout gave every member (a missing one was logged when it was read).
    bool allMembersBound() const { return m_members.allBound(); }

    MemberTable m_members;

  private:
    std::map<std::string, std::function<void(engine::MenuItem*)>> menuSelectors_;
    std::map<std::string, std::function<void()>> timelineCallbacks_;
    bool purgeTextures_ = true;
};
