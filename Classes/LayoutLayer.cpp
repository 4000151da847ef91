/*
 * Connects a layout to its screen by name: members go through the member table, and button and
 * timeline selectors through two maps that the screen fills beforehand. A request counts only when
 * its target is this layer; for another target or an unknown name the answer is false or an empty
 * callback. Resolved callbacks hold the layer weakly, so they do not keep it alive. Destruction
 * can also sweep unused textures.
 */
#include "LayoutLayer.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Menu.h"

LayoutLayer::LayoutLayer(std::string source) : m_members(std::move(source)) {}

LayoutLayer::~LayoutLayer() {
    removeAllChildren();
    m_members.releaseAll();
    // The sweep follows the removal of the children, so textures that only they kept in use can
    // go. A layer that outlives the engine skips it.
    if (purgeTextures_ && engine::Engine::exists()) {
        engine::Engine::get().textures().removeUnusedTextures();
    }
}

bool LayoutLayer::onAssignLayoutMember(engine::Object* target, const std::string& memberName,
                                       engine::Node* node) {
    return target == this && m_members.bind(memberName, node);
}

void LayoutLayer::holdButtonsWhileOpening(float seconds) {
    // Only the menus enabled now come back: one the screen turned off stays off.
    std::vector<engine::WeakRef<engine::Menu>> held;
    // Walks the whole tree below the layer with its own stack. A menu added after this call is not
    // held.
    std::vector<engine::Node*> pending = {this};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        if (auto* menu = dynamic_cast<engine::Menu*>(node); menu && menu->isEnabled()) {
            menu->setEnabled(false);
            held.emplace_back(menu);
        }
        for (const auto& child : node->getChildren())
            pending.push_back(child.get());
    }
    scheduleOnce(
        "openingHold",
        [held](float) {
            for (const auto& weak : held) {
                // A menu destroyed during the hold is skipped.
                if (engine::Menu* menu = weak.get())
                    menu->setEnabled(true);
            }
        },
        seconds);
}

void LayoutLayer::addMenuSelector(std::string name, std::function<void(engine::MenuItem*)> action) {
    // Adding a name again replaces its action, but only for buttons resolved afterwards.
    menuSelectors_[std::move(name)] = std::move(action);
}

void LayoutLayer::addMenuSelector(std::string name, std::function<void()> action) {
    // Wrapped to ignore the button, so that one map serves both overloads.
    addMenuSelector(std::move(name), [action](engine::MenuItem*) { action(); });
}

void LayoutLayer::addTimelineCallback(std::string name, std::function<void()> action) {
    timelineCallbacks_[std::move(name)] = std::move(action);
}

engine::MenuCallback LayoutLayer::resolveMenuSelector(engine::Object* target,
                                                      const std::string& name) {
    if (target != this)
        return {};
    auto it = menuSelectors_.find(name);
    if (it == menuSelectors_.end())
        return {};
    // The button may outlive the scene that answered it for a frame; then it does nothing.
    engine::WeakRef<engine::Node> self(this);
    // Copied out of the map, so the callback never has to reach into the layer to find its action.
    std::function<void(engine::MenuItem*)> action = it->second;
    return [self, action](engine::MenuItem* sender) {
        if (self.get())
            action(sender);
    };
}

engine::TimelineCallback LayoutLayer::resolveTimelineCallback(engine::Object* target,
                                                              const std::string& name) {
    if (target != this)
        return {};
    auto it = timelineCallbacks_.find(name);
    if (it == timelineCallbacks_.end())
        return {};
    engine::WeakRef<engine::Node> self(this);
    std::function<void()> action = it->second;
    // The node passed in is ignored, as timeline actions take no argument.
    return [self, action](engine::Node*) {
        if (self.get())
            action();
    };
}
