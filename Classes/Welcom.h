// The two intro pages between the title and round 1: page 1 with its own music, page 2 with
// the poof sound; page 2's continue button closes the screen and opens round 1.
#pragma once

#include "FirstChoice.h"
#include "LayoutLayer.h"
#include "SceneFactory.h"

class Welcom : public LayoutLayer, public SceneFactory<Welcom> {
  public:
    static engine::Ref<Welcom> create();
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Welcom"; }

    void onEnter() override;
    bool onTouchBegan(const engine::Touch&) override { return true; }
    /// Replaces page 1 by page 2.
    void menuContinue();

    Welcom();
    ~Welcom() override;

  private:
    FirstChoice choice_;
};

class Welcom2 : public LayoutLayer, public SceneFactory<Welcom2> {
  public:
    static engine::Ref<Welcom2> create();
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Welcom2"; }

    void onEnter() override;
    bool onTouchBegan(const engine::Touch&) override { return true; }
    /// Closes the screen, then opens round 1.
    void menuContinue();
    void callTransition();

    Welcom2();
    ~Welcom2() override;

  private:
    FirstChoice choice_;
};

using WelcomLoader = LayoutLoader<Welcom>;
using Welcom2Loader = LayoutLoader<Welcom2>;
