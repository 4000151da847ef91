/*
 * Turns touches into presses of menu items. A menu claims a touch that begins on a visible,
 * enabled item, follows it by id, highlights whichever item lies under it and activates that item
 * when the touch ends. Sprite items answer selection and enabling by switching between their child
 * images. The menu tracks one touch at a time, so ending, cancelling and leaving the stage each
 * put it back to Waiting with no selected item.
 */
#include "engine/scene/Menu.h"

#include "engine/Engine.h"
#include "engine/director/Director.h"

namespace engine {

// --- MenuItem --------------------------------------------------------------------------------

Ref<MenuItem> MenuItem::create(MenuCallback callback) {
    auto item = make<MenuItem>();
    item->setCallback(std::move(callback));
    return item;
}

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Runs even when the value is unchanged; sprite items use this hook to choose their image
    // again.
    enabledChanged();
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    Ref<MenuItem> keepAlive(this);
    MenuCallback callback = callback_;  // the callback may replace or destroy the item
    callback(this);
}

// --- MenuItemSprite --------------------------------------------------------------------------

Ref<MenuItemSprite> MenuItemSprite::create(Ref<Node> normal, Ref<Node> pressed,
                                           MenuCallback callback) {
    return create(std::move(normal), std::move(pressed), nullptr, std::move(callback));
}

Ref<MenuItemSprite> MenuItemSprite::create(Ref<Node> normal, Ref<Node> pressed, Ref<Node> disabled,
                                           MenuCallback callback) {
    auto item = make<MenuItemSprite>();
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(pressed));
    item->setDisabledImage(std::move(disabled));
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemSprite::replaceImage(Ref<Node>& slot, Ref<Node> image) {
    if (slot == image)
        return;
    // The old image leaves the child list before its slot is overwritten, so slots and children
    // stay in step. A null image just empties the slot.
    if (slot)
        removeChild(slot.get(), true);
    slot = std::move(image);
    if (slot) {
        // With a zero anchor and position, the images share the item's bottom-left corner.
        slot->setAnchorPoint({0, 0});
        slot->setPosition(0, 0);
        addChild(slot);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Ref<Node> image) {
    replaceImage(normal_, std::move(image));
    // The normal image alone sets the item's size, and with it the area that Menu tests for
    // touches.
    if (normal_)
        setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Ref<Node> image) {
    replaceImage(pressed_, std::move(image));
}

void MenuItemSprite::setDisabledImage(Ref<Node> image) {
    replaceImage(disabled_, std::move(image));
}

void MenuItemSprite::updateImagesVisibility() {
    // At most one image is shown. The pressed or disabled one appears only if it exists; otherwise
    // the normal image stands in, so a disabled item without a disabled image looks normal.
    const bool enabled = isEnabled();
    const bool showPressed = enabled && isSelected() && pressed_;
    const bool showDisabled = !enabled && disabled_;
    if (normal_)
        normal_->setVisible(!showPressed && !showDisabled);
    if (pressed_)
        pressed_->setVisible(showPressed);
    if (disabled_)
        disabled_->setVisible(showDisabled);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::enabledChanged() {
    updateImagesVisibility();
}

Ref<MenuItemImage> MenuItemImage::create(const std::string& normalPath,
                                         const std::string& pressedPath, MenuCallback callback) {
    auto item = make<MenuItemImage>();
    item->setNormalImage(Sprite::create(normalPath));
    if (!pressedPath.empty())
        item->setSelectedImage(Sprite::create(pressedPath));
    item->setCallback(std::move(callback));
    return item;
}

// --- Menu ------------------------------------------------------------------------------------

Ref<Menu> Menu::create() {
    return make<Menu>();
}

Ref<Menu> Menu::createWithItem(Ref<MenuItem> item) {
    auto menu = make<Menu>();
    if (item)
        menu->addChild(item);
    return menu;
}

Menu::Menu() {
    // A menu sits at the centre of the screen by default, its items placed around it.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // The Layer constructor has already set the content size to the window's. For a window of 960
    // x 640 the menu's origin lands at (480, 320), and an item at (0, 0) appears there.
    const Size win = getContentSize();
    setPosition(win.width / 2, win.height / 2);
    // The menu is not running yet, so this only sets the flag; onEnter() does the registering.
    setTouchEnabled(true);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

void Menu::registerWithTouchDispatcher() {
    Engine::get().touches().addTargetedDelegate(this, kMenuTouchPriority, true);
}

MenuItem* Menu::itemForTouch(Vec2 worldPoint) const {
    const auto& children = getChildren();
    // Items drawn last lie on top: test them first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        // Testing in the item's own space makes the touch area follow its scale and rotation.
        const Vec2 local = item->convertToNodeSpace(worldPoint);
        const Size size = item->getContentSize();
        if (Rect{0, 0, size.width, size.height}.containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(const Touch& touch) {
    // A second touch is refused while one is tracked. A hidden ancestor also blocks the menu,
    // which the test of the item alone would not notice.
    if (state_ != State::Waiting || !enabled_ || !isVisibleInTree())
        return false;
    MenuItem* item = itemForTouch(touch.getLocation());
    if (!item)
        return false;
    selectedItem_ = Ref<MenuItem>(item);
    trackedTouch_ = touch.getId();
    state_ = State::TrackingTouch;
    item->selected();
    return true;
}

void Menu::onTouchMoved(const Touch& touch) {
    if (state_ != State::TrackingTouch || touch.getId() != trackedTouch_)
        return;
    MenuItem* item = itemForTouch(touch.getLocation());
    // This also holds when both are null, as the touch moves about outside the items.
    if (item == selectedItem_.get())
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = Ref<MenuItem>(item);
    if (selectedItem_)
        selectedItem_->selected();
}

void Menu::onTouchEnded(const Touch& touch) {
    if (state_ != State::TrackingTouch || touch.getId() != trackedTouch_)
        return;
    // The state is reset before activate(), because the callback may come back into this menu or
    // take it off the stage. The local reference keeps the item alive through both calls.
    state_ = State::Waiting;
    trackedTouch_ = -1;
    Ref<MenuItem> item = std::move(selectedItem_);
    selectedItem_ = nullptr;
    // The item is the one found at the start or the last move; it is null if the touch had slid
    // off, and then nothing is activated.
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(const Touch& touch) {
    if (state_ != State::TrackingTouch || touch.getId() != trackedTouch_)
        return;
    state_ = State::Waiting;
    trackedTouch_ = -1;
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::onExit() {
    // After the exit the menu is no longer registered for touches, so the tracking is ended here;
    // otherwise the menu would refuse new touches when it enters again.
    if (state_ == State::TrackingTouch) {
        if (selectedItem_)
            selectedItem_->unselected();
        selectedItem_ = nullptr;
        state_ = State::Waiting;
        trackedTouch_ = -1;
    }
    Layer::onExit();
}

}  // namespace engine
