/*
 * Shows messages one at a time as a modal box over the top scene. A request only joins a queue and
 * starts a per-frame timer. The timer builds the box, moves it along when the top scene changes,
 * and goes on to the next message once the box is closed. The box takes touches ahead of the menus
 * and drives its OK button itself, from press to activation. Closing marks the box before it
 * leaves its scene, and that mark tells the queue to go on.
 */
#include "MessageBoxLayer.h"

#include <cstdint>

#include "MusicManager.h"
#include "PanelArt.h"
#include "VisibleRect.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {
/// Over everything a scene shows, the screen transition (1000) included.
constexpr int kMessageBoxZOrder = 5000;
// isShown finds the box by this tag, so each addChild of a box in update has to pass it.
constexpr int kMessageBoxTag = 5000;
/// Before every menu (they sit at -128), so that the box takes each finger first.
constexpr int kModalTouchPriority = engine::kMenuTouchPriority - 1;
constexpr std::uint8_t kDimOpacity = 120;
constexpr float kTitleSize = 30;
constexpr float kTextSize = 26;
constexpr float kButtonTextSize = 30;

const char* okText() {
    return engine::Engine::get().platform().currentLanguage() == engine::Chinese ? "确定" : "OK";
}

// The scene that runs now, or comes at the next frame: the top of the stack.
engine::Scene* topScene() {
    const auto& stack = engine::Engine::get().director().sceneStack();
    return stack.empty() ? nullptr : stack.back().get();
}
}  // namespace

engine::Ref<MessageBoxLayer> MessageBoxLayer::create(const std::string& message,
                                                     const std::string& title) {
    auto box = engine::make<MessageBoxLayer>();
    box->display(message, title);
    return box;
}

MessageBoxLayer::MessageBoxLayer() {
    setTouchEnabled(true);
    addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, kDimOpacity}));

    auto panel = engine::Sprite::create(kPanelPicture);
    panel->setPosition(VisibleRect::center());
    addChild(panel);

    // The callback lives in a button the box owns, so a strong reference here would form a cycle
    // and keep the box alive.
    engine::WeakRef<MessageBoxLayer> self(this);
    // The button sits in no Menu: the touch handlers of this layer select and activate it.
    ok_ = engine::MenuItemSprite::create(engine::Sprite::create("image/ok_up.png"),
                                         engine::Sprite::create("image/ok_down.png"),
                                         [self](engine::MenuItem*) {
                                             if (auto* box = self.get())
                                                 box->menuOk();
                                         });
    ok_->setSelectorName("menuOk");
    const engine::Size button = ok_->getContentSize();
    ok_->setPosition(kPanelTextArea.midX(), kPanelTextArea.minY() + button.height / 2);
    auto label = engine::LabelTTF::create(okText(), "", kButtonTextSize);
    label->setPosition(button.width / 2, button.height / 2 + 2);
    ok_->addChild(label, 1);
    panel->addChild(ok_);

    title_ =
        engine::LabelTTF::create("", "", kTitleSize, engine::Size{kPanelTextArea.size.width, 0});
    // Anchored at its top edge, the title grows downwards from the top of the text area as its
    // lines wrap.
    title_->setAnchorPoint({0.5f, 1});
    title_->setPosition(kPanelTextArea.midX(), kPanelTextArea.maxY());
    panel->addChild(title_);

    text_ = engine::LabelTTF::create("", "", kTextSize, engine::Size{kPanelTextArea.size.width, 0});
    panel->addChild(text_);
}

void MessageBoxLayer::display(const std::string& message, const std::string& title) {
    title_->setString(title);
    title_->setVisible(!title.empty());
    text_->setString(message);
    // The text stands in the middle of what the title and the button leave free.
    const float top = title.empty() ? kPanelTextArea.maxY()
                                    : kPanelTextArea.maxY() - title_->getContentSize().height - 8;
    const float bottom = kPanelTextArea.minY() + ok_->getContentSize().height + kPanelTextMargin;
    // The text area runs from y 54 to 354. With a button 60 high, bottom is 130; a title 34 high
    // makes top 312 and centres the text at 221. Without a title, top is 354 and the centre 242.
    text_->setPosition(kPanelTextArea.midX(), (top + bottom) / 2);
}

// A message still waiting in the queue does not count, nor does a box that OK has already closed.
bool MessageBoxLayer::isShown() {
    engine::Scene* scene = topScene();
    if (!scene)
        return false;
    auto* box = dynamic_cast<MessageBoxLayer*>(scene->getChildByTag(kMessageBoxTag));
    return box && !box->isClosed();
}

void MessageBoxLayer::menuOk() {
    if (closed_)
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    // Set before the removal, which may drop the last reference to the box.
    closed_ = true;
    removeFromParent();
}

void MessageBoxLayer::registerWithTouchDispatcher() {
    engine::Engine::get().touches().addTargetedDelegate(this, kModalTouchPriority, true);
}

bool MessageBoxLayer::overButton(const engine::Touch& touch) const {
    const engine::Node* parent = ok_->getParent();
    // rect() is in the coordinates of the button's parent, the panel, so the touch is converted to
    // them first.
    return parent && ok_->rect().containsPoint(parent->convertToNodeSpace(touch.getLocation()));
}

bool MessageBoxLayer::onTouchBegan(const engine::Touch& touch) {
    if (overButton(touch))
        ok_->selected();
    return true;  // every finger is the box's while it is up
}

// A finger that went down elsewhere and slides onto the button presses it too; sliding off
// releases it without closing the box.
void MessageBoxLayer::onTouchMoved(const engine::Touch& touch) {
    if (overButton(touch)) {
        ok_->selected();
    } else {
        ok_->unselected();
    }
}

void MessageBoxLayer::onTouchEnded(const engine::Touch& touch) {
    // Read before unselected() clears the pressed state.
    const bool pressed = ok_->isSelected() && overButton(touch);
    ok_->unselected();
    if (pressed) {
        engine::Ref<MessageBoxLayer> keep(this);  // closing removes the box from its scene
        ok_->activate();
    }
}

void MessageBoxLayer::onTouchCancelled(const engine::Touch&) {
    ok_->unselected();
}

GameMessageBox::GameMessageBox() : timer_(engine::make<engine::Object>()) {}

GameMessageBox::~GameMessageBox() {
    // The scheduled callback captures a plain this, so it must be gone before the object is. The
    // engine may have ended first, and then there is no scheduler to ask.
    if (engine::Engine::exists())
        engine::Engine::get().scheduler().unscheduleUpdate(timer_.get());
}

void GameMessageBox::show(const std::string& message, const std::string& title) {
    waiting_.emplace_back(message, title);
    if (!updating_) {
        updating_ = true;
        engine::Engine::get().scheduler().scheduleUpdate(
            timer_.get(), [this](float) { update(); }, 0, false);
    }
}

void GameMessageBox::update() {
    engine::Scene* top = topScene();
    if (!top)
        return;
    MessageBoxLayer* box = shown_.get();
    // A closed box may still be alive through another reference; it counts as gone, so the next
    // message can come.
    if (box && box->isClosed())
        box = nullptr;
    if (box) {
        if (box->getParent() != top) {
            // The scene may hold the only strong reference, as shown_ is weak; without this one
            // the box could die between the two scenes.
            engine::Ref<MessageBoxLayer> keep(box);
            box->removeFromParent();
            top->addChild(keep, kMessageBoxZOrder, kMessageBoxTag);
        }
        return;
    }
    if (waiting_.empty()) {
        // With nothing left to show the timer stops, and the cleared flag lets the next show()
        // start it again.
        updating_ = false;
        engine::Engine::get().scheduler().unscheduleUpdate(timer_.get());
        return;
    }
    auto next = MessageBoxLayer::create(waiting_.front().first, waiting_.front().second);
    waiting_.pop_front();
    shown_ = next;
    top->addChild(next, kMessageBoxZOrder, kMessageBoxTag);
}
