/*
 * Draws its children only where a second node, the stencil, lets them show, or only outside it
 * when inverted. The stencil is held apart from the child list, so this class passes the stage's
 * enter and exit steps on to it itself. Drawing brackets the ordinary Node visit between the
 * renderer's stencil calls.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/Engine.h"
#include "engine/scene/Renderer.h"

namespace engine {

Ref<ClippingNode> ClippingNode::create(Ref<Node> stencil) {
    auto node = make<ClippingNode>();
    node->setStencil(std::move(stencil));
    return node;
}

void ClippingNode::setStencil(Ref<Node> stencil) {
    // A running node must take the old stencil off the stage and bring the new one on; before
    // that, onEnter does it later.
    if (stencil_ && isRunning())
        stencil_->onExit();
    stencil_ = std::move(stencil);
    Engine::notePictureChange();
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) {
        stencil_->onEnter();
        // Node's walk covers only children, so the stencil gets its second step here, straight
        // after the first.
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExit() {
    if (stencil_)
        stencil_->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform,
                         Color4B parentColor) {
    if (!isVisible())
        return;
    if (!stencil_) {
        // Without a stencil nothing is inside: an inverted clip shows everything.
        if (inverted_)
            Node::visit(renderer, parentTransform, parentColor);
        return;
    }
    // World is for the stencil alone. Node::visit below takes parentTransform because it
    // multiplies in this node's transform itself; giving it world would apply that twice.
    const AffineTransform world = parentTransform * nodeToParentTransform();
    renderer.beginStencil(inverted_, alphaThreshold_);
    stencil_->visit(renderer, world, parentColor);
    renderer.endStencil();
    Node::visit(renderer, parentTransform, parentColor);
    renderer.popStencil();
}

void ClippingNode::setInverted(bool inverted) {
    inverted_ = inverted;
    Engine::notePictureChange();
}

void ClippingNode::setAlphaThreshold(float threshold) {
    alphaThreshold_ = threshold;
    Engine::notePictureChange();
}

}  // namespace engine
