// The game's own message box: a panel drawn with the game's art and fonts over the running
// scene, with an OK button. It is modal: until OK closes it, it takes every touch, and the
// screens ignore their back key. The system alert of the desktop could not draw Chinese; this
// one speaks both languages, and it is the same box on every platform (window, web, headless).
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/MessageBox.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

class MessageBoxLayer : public engine::Layer {
  public:
    /// A box showing `message` under `title` (none when empty).
    static engine::Ref<MessageBoxLayer> create(const std::string& message,
                                               const std::string& title);
    std::string_view typeName() const override { return "MessageBoxLayer"; }

    /// True while a box is up on the scene on top of the stack (its screen's back key waits).
    static bool isShown();

    /// Closes the box (the OK button).
    void menuOk();
    bool isClosed() const { return closed_; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;

    MessageBoxLayer();

  private:
    void display(const std::string& message, const std::string& title);
    bool overButton(const engine::Touch& touch) const;

    engine::Ref<engine::LabelTTF> text_;
    engine::Ref<engine::LabelTTF> title_;
    engine::Ref<engine::MenuItemSprite> ok_;
    bool closed_ = false;
};

/// The platform's message box as the game shows it (installed when the game starts). A box
/// asked for comes at the next frame over the scene on top of the stack, so that a message met
/// while a scene is being built (a save that fails as a round opens) shows over that scene;
/// while it is up it stays on the top scene (a scene pushed or replaced by a timer takes it
/// along). Messages asked for while one is up come one after the other.
class GameMessageBox : public engine::MessageBox {
  public:
    GameMessageBox();
    ~GameMessageBox() override;
    void show(const std::string& message, const std::string& title) override;

  private:
    /// Each frame while a box is up or waiting.
    void update();

    engine::Ref<engine::Object> timer_;
    std::deque<std::pair<std::string, std::string>> waiting_;
    engine::WeakRef<MessageBoxLayer> shown_;
    bool updating_ = false;
};
