// Shows its children only inside (or, inverted, only outside) the shape of a stencil node.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
  public:
    static Ref<ClippingNode> create(Ref<Node> stencil = nullptr);
    std::string_view typeName() const override { return "ClippingNode"; }

    void setStencil(Ref<Node> stencil);
    Node* getStencil() const { return stencil_.get(); }
    /// Inverted: children show only outside the stencil.
    void setInverted(bool inverted);
    bool isInverted() const { return inverted_; }
    /// Stencil pixels with alpha at or below this do not clip (1 means the whole quad clips).
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return alphaThreshold_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               Color4B parentColor) override;
    void onEnter() override;
    void onExit() override;

  private:
    Ref<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

}  // namespace engine
