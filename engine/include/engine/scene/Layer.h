// Layers: nodes that can take touches and the back key; colour layers fill their size.
#pragma once

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

/// A full-screen node that can receive fingers and the back key while it is on the stage.
class Layer : public Node, public TouchDelegate, public BackKeyDelegate {
  public:
    static Ref<Layer> create();
    Layer();
    ~Layer() override;
    std::string_view typeName() const override { return "Layer"; }

    /// Takes fingers while on the stage (through registerWithTouchDispatcher).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Takes the back key while on the stage.
    void setBackKeyEnabled(bool enabled);
    bool isBackKeyEnabled() const { return backKeyEnabled_; }

    /// Connects the layer to the touch dispatcher; by default targeted, priority 0, no swallow.
    virtual void registerWithTouchDispatcher();

    bool onTouchBegan(const Touch&) override { return false; }
    void onBackKey() override {}
    Object* touchDelegateOwner() override { return this; }
    Object* backKeyDelegateOwner() override { return this; }

    void onEnter() override;
    void onExit() override;

  private:
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
};

/// A layer filled with one colour.
class LayerColor : public Layer {
  public:
    static Ref<LayerColor> create(Color4B color);
    static Ref<LayerColor> create(Color4B color, float width, float height);
    LayerColor();
    std::string_view typeName() const override { return "LayerColor"; }
    void draw(Renderer& renderer, const AffineTransform& world, Color4B color) override;
};

}  // namespace engine
