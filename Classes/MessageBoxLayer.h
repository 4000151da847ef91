// The game's own message box: a panel drawn with the game's art and fonts over the running
// scene, with an OK button. It is modal: until OK closes it, it takes every touch, and the
// screens ignore their back key. The system alert of the desktop could not draw Chinese; this
// one speaks both languages, and it is the same box on every platform (window, web, headless).
#pragma once

#include <deque>
#include <memory>
#include <string>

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

    /// Shows `message` over the scene on top of the stack; while a box is up, the message
    /// waits in it and comes when OK has closed the one before.
    static void show(const std::string& message, const std::string& title);
    /// True while a box is up on the scene on top of the stack (its screen's back key waits).
    static bool isShown();

    /// Closes the box, or shows its next message (the OK button).
    void menuOk();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;

    MessageBoxLayer();

  private:
    struct Message {
        std::string text;
        std::string title;
    };
    void display(const Message& message);
    bool overButton(const engine::Touch& touch) const;

    std::deque<Message> waiting_;
    engine::Ref<engine::LabelTTF> text_;
    engine::Ref<engine::LabelTTF> title_;
    engine::Ref<engine::MenuItemSprite> ok_;
};

/// The platform's message box as the game shows it (installed when the game starts).
class GameMessageBox : public engine::MessageBox {
  public:
    void show(const std::string& message, const std::string& title) override;
};
