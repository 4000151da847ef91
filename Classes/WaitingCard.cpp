/*
 * Runs a screen's opening callback at once when its files are here, and otherwise hands it to a
 * card on the running scene. The card's update polls the arrived share, moves the bar through
 * showShare and, at a share of 1, takes the card down and runs the callback. The card owns that
 * callback, so it is dropped unrun if the card is destroyed first.
 */
#include "WaitingCard.h"

#include <cstdio>
#include <utility>

#include "PanelArt.h"
#include "VisibleRect.h"
#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {
/// Over the scene and its screen transition, under a message box (5000).
constexpr int kCardZOrder = 4000;
/// Before every menu, so that no button under the card takes a finger.
constexpr int kCardTouchPriority = engine::kMenuTouchPriority - 1;
constexpr float kCardScale = 0.6f;
// Bar and text sizes are in the panel's own units: at scale 0.6 the 360 wide bar shows 216 wide.
constexpr float kBarWidth = 360;
constexpr float kBarHeight = 28;
constexpr float kBarBorder = 5;
constexpr float kTextSize = 40;
constexpr engine::Color4B kInk{45, 42, 50, 255};
constexpr engine::Color4B kBarTrack{255, 246, 201, 255};
constexpr engine::Color4B kBarFill{251, 192, 45, 255};
constexpr std::uint8_t kDimOpacity = 120;

// The percentage is cut, not rounded, so a share of 0.996 reads 99%.
std::string loadingText(float share) {
    const bool chinese = engine::Engine::get().platform().currentLanguage() == engine::Chinese;
    char text[64];
    std::snprintf(text, sizeof text, chinese ? "正在载入… %d%%" : "Loading… %d%%",
                  static_cast<int>(share * 100));
    return text;
}
}  // namespace

void openWhenArrived(const std::string& screen, std::function<void()> open) {
    engine::FileUtils& files = engine::Engine::get().files();
    if (files.shareArrived(screen) >= 1) {
        open();
        return;
    }
    files.hurry(screen);
    engine::Scene* running = engine::Engine::get().director().getRunningScene();
    // Without a running scene nothing can hold the card, and the callback is dropped.
    if (!running)
        return;
    running->addChild(WaitingCard::create(screen, std::move(open)), kCardZOrder);
}

std::string roundScreen(int index) {
    return "Round" + std::to_string(index + 1);
}

engine::Ref<WaitingCard> WaitingCard::create(const std::string& screen,
                                             std::function<void()> open) {
    auto card = engine::make<WaitingCard>();
    card->screen_ = screen;
    card->open_ = std::move(open);
    // Shows the current share before the first update; shownPercent_ starts at -1, so even 0%
    // counts as a change.
    card->showShare(engine::Engine::get().files().shareArrived(screen));
    card->scheduleUpdate();
    return card;
}

WaitingCard::WaitingCard() {
    setTouchEnabled(true);
    addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, kDimOpacity}));

    auto panel = engine::Sprite::create(kPanelPicture);
    panel->setPosition(VisibleRect::center());
    panel->setScale(kCardScale);
    addChild(panel);

    const float barLeft = kPanelTextArea.midX() - kBarWidth / 2;
    // Puts the bar's top edge 20 below the middle of the text area, with the text's position 40
    // above it.
    const float barBottom = kPanelTextArea.midY() - kBarHeight - 20;
    // Added before the track, so it lies behind it and shows as a rim 5 wide on each side.
    auto border =
        engine::LayerColor::create(kInk, kBarWidth + 2 * kBarBorder, kBarHeight + 2 * kBarBorder);
    border->setPosition(barLeft - kBarBorder, barBottom - kBarBorder);
    panel->addChild(border);
    auto track = engine::LayerColor::create(kBarTrack, kBarWidth, kBarHeight);
    track->setPosition(barLeft, barBottom);
    panel->addChild(track);
    fill_ = engine::LayerColor::create(kBarFill, 0, kBarHeight);
    fill_->setPosition(barLeft, barBottom);
    panel->addChild(fill_);

    text_ = engine::LabelTTF::create(loadingText(0), "", kTextSize);
    text_->setPosition(kPanelTextArea.midX(), kPanelTextArea.midY() + 40);
    panel->addChild(text_);
}

void WaitingCard::showShare(float share) {
    const int percent = static_cast<int>(share * 100);
    // update comes here repeatedly while files are missing; shares of 0.421 and 0.428 are both
    // 42%, so the second changes neither bar nor text.
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    fill_->setContentSize({kBarWidth * share, kBarHeight});
    text_->setString(loadingText(share));
}

void WaitingCard::update(float) {
    const float share = engine::Engine::get().files().shareArrived(screen_);
    if (share < 1) {
        showShare(share);
        return;
    }
    unscheduleUpdate();
    // Moved out of the member first, so the callback no longer depends on the card.
    auto open = std::move(open_);
    engine::Ref<WaitingCard> keep(this);  // the screen may replace the scene the card is on
    // The card goes before the callback runs, so if no new screen can be built the old one is left
    // uncovered.
    removeFromParent();
    open();
}

void WaitingCard::registerWithTouchDispatcher() {
    // The last argument makes the dispatcher swallow each touch that onTouchBegan claims, keeping
    // it from the menus behind.
    engine::Engine::get().touches().addTargetedDelegate(this, kCardTouchPriority, true);
}

bool WaitingCard::onTouchBegan(const engine::Touch&) {
    return true;  // every finger is the card's while it is up
}
