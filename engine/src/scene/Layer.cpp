/*
 * Ties a window-sized node to touch and back-key input, and adds a variant that fills its
 * rectangle with one colour. The enabled flags record what is wanted, while registration follows
 * the node's time on the stage: the setters act at once on a running layer, and otherwise leave
 * the work to onEnter(), which onExit() undoes.
 */
#include "engine/scene/Layer.h"

#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/scene/Renderer.h"

namespace engine {

Ref<Layer> Layer::create() {
    return make<Layer>();
}

Layer::Layer() {
    // The position then places the layer's origin, so at (0, 0) it covers the window, while
    // scaling and rotation still turn about its centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Engine::get().director().getWinSize());
}

Layer::~Layer() {
    // A layer can be destroyed after the engine is gone, when there is no dispatcher left to
    // leave.
    if (Engine::exists()) {
        Engine::get().touches().removeDelegate(this);
        Engine::get().backKey().removeDelegate(this);
    }
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled)
        return;
    touchEnabled_ = enabled;
    if (!isRunning())
        return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        Engine::get().touches().removeDelegate(this);
    }
}

void Layer::setBackKeyEnabled(bool enabled) {
    if (backKeyEnabled_ == enabled)
        return;
    backKeyEnabled_ = enabled;
    if (!isRunning())
        return;
    if (enabled) {
        Engine::get().backKey().addDelegate(this);
    } else {
        Engine::get().backKey().removeDelegate(this);
    }
}

// Menu defines its own version, which passes kMenuTouchPriority and true instead.
void Layer::registerWithTouchDispatcher() {
    Engine::get().touches().addTargetedDelegate(this, 0, false);
}

void Layer::onEnter() {
    // Connect before the children enter, so that a layer comes before the menus inside it
    // among delegates of equal priority.
    if (touchEnabled_)
        registerWithTouchDispatcher();
    Node::onEnter();
    if (backKeyEnabled_)
        Engine::get().backKey().addDelegate(this);
}

void Layer::onExit() {
    if (touchEnabled_)
        Engine::get().touches().removeDelegate(this);
    if (backKeyEnabled_)
        Engine::get().backKey().removeDelegate(this);
    Node::onExit();
}

Ref<LayerColor> LayerColor::create(Color4B color) {
    const Size size = Engine::get().director().getWinSize();
    return create(color, size.width, size.height);
}

Ref<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto layer = make<LayerColor>();
    layer->setColor(color.rgb());
    layer->setOpacity(color.a);
    layer->setContentSize({width, height});
    return layer;
}

LayerColor::LayerColor() = default;

void LayerColor::draw(Renderer& renderer, const AffineTransform& world, Color4B color) {
    const Size size = getContentSize();
    // The corners go round the outline, as a polygon needs, not row by row as in the labels'
    // quads.
    const Vec2 corners[4] = {world.apply(Vec2{0, 0}), world.apply(Vec2{size.width, 0}),
                             world.apply(Vec2{size.width, size.height}),
                             world.apply(Vec2{0, size.height})};
    renderer.drawPolygon(corners, 4, Color4F::from(color), 0, {});
}

}  // namespace engine
