// Menus of buttons. A menu takes a finger that lands on one of its enabled, visible items and
// swallows it; the item fires when the finger is lifted over it.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {

class MenuItem;
using MenuCallback = std::function<void(MenuItem* sender)>;

/// A button: a node with a hit rectangle (its content) and a callback.
class MenuItem : public Node {
  public:
    static Ref<MenuItem> create(MenuCallback callback);
    MenuItem();
    std::string_view typeName() const override { return "MenuItem"; }

    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    /// The selector name a layout gave the button ("menuPlay"); play scripts find it by this.
    void setSelectorName(std::string name) { selectorName_ = std::move(name); }
    const std::string& getSelectorName() const { return selectorName_; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    /// The item's rectangle in its parent's space.
    Rect rect() const { return boundingBox(); }

    virtual void selected();
    virtual void unselected();
    /// Fires the callback (the menu calls it when the finger is lifted over the item).
    virtual void activate();

  protected:
    virtual void enabledChanged() {}

  private:
    MenuCallback callback_;
    std::string selectorName_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// A button drawn by sprites: one when idle, one while pressed, one when disabled.
class MenuItemSprite : public MenuItem {
  public:
    static Ref<MenuItemSprite> create(Ref<Node> normal, Ref<Node> pressed, MenuCallback callback);
    static Ref<MenuItemSprite> create(Ref<Node> normal, Ref<Node> pressed, Ref<Node> disabled,
                                      MenuCallback callback);
    std::string_view typeName() const override { return "MenuItemSprite"; }

    void setNormalImage(Ref<Node> image);
    void setSelectedImage(Ref<Node> image);
    void setDisabledImage(Ref<Node> image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return pressed_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;

  protected:
    void enabledChanged() override;

  private:
    void replaceImage(Ref<Node>& slot, Ref<Node> image);
    void updateImagesVisibility();
    Ref<Node> normal_, pressed_, disabled_;
};

/// A sprite button made from picture files.
class MenuItemImage : public MenuItemSprite {
  public:
    /// `pressedPath` may be empty (the normal picture is shown while pressed).
    static Ref<MenuItemImage> create(const std::string& normalPath, const std::string& pressedPath,
                                     MenuCallback callback);
    std::string_view typeName() const override { return "MenuItemImage"; }
};

class Menu : public Layer {
  public:
    static Ref<Menu> create();
    static Ref<Menu> createWithItem(Ref<MenuItem> item);
    Menu();
    std::string_view typeName() const override { return "Menu"; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void onExit() override;

    /// The enabled, visible item under a world point, or null.
    MenuItem* itemForTouch(Vec2 worldPoint) const;

  private:
    enum class State { Waiting, TrackingTouch };
    State state_ = State::Waiting;
    int trackedTouch_ = -1;
    Ref<MenuItem> selectedItem_;
    bool enabled_ = true;
};

}  // namespace engine
