/*
 * Fills a layer's content rectangle with colour by sending one white-textured quad to the
 * renderer. The colour and alpha live in the node's own colour and opacity, so changing either one
 * changes the fill. draw passes the same colour for each corner to drawCorners, which derived
 * layers can call with differing ones.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/render/Renderer.h"

namespace engine {

LayerColor* LayerColor::create(Color4B c) {
    auto* l = new LayerColor();
    l->setColor4B(c);
    l->autorelease();
    return l;
}

LayerColor* LayerColor::create(Color4B c, float width, float height) {
    LayerColor* l = create(c);
    l->setContentSize(Size(width, height));
    return l;
}

void LayerColor::setColor4B(Color4B c) {
    setColor(Color3B{c.r, c.g, c.b});
    setOpacity(c.a);
}

Color4B LayerColor::getColor4B() const {
    Color3B c = getColor();
    return Color4B{c.r, c.g, c.b, getOpacity()};
}

void LayerColor::changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
void LayerColor::changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Color4B c = getColor4B();
    drawCorners(renderer, nodeToWorld, c, c, c, c);
}

void LayerColor::drawCorners(Renderer* renderer, const AffineTransform& nodeToWorld, Color4B bl, Color4B br,
                             Color4B tl, Color4B tr) {
    if (!renderer) return;
    const Size s = getContentSize();
    if (s.width <= 0.f || s.height <= 0.f) return;
    // A source factor of ONE adds the colour unscaled, so alpha has to be multiplied in
    // beforehand; other factors get the straight colour.
    const bool premultiply = blend_.src == BlendFunc::kOne;
    auto vertex = [&](V3F_C4B_T2F& v, float x, float y, Color4B c, float u, float tv) {
        const Vec2 p = nodeToWorld.apply(Vec2(x, y));
        v.x = p.x;
        v.y = p.y;
        v.z = 0.f;
        if (premultiply) {
            // Adding 127 rounds to the nearest step instead of down: channel 200 at alpha 128
            // gives (25600 + 127) / 255 = 100.
            auto scale = [a = c.a](uint8_t ch) { return static_cast<uint8_t>((ch * a + 127) / 255); };
            c = Color4B{scale(c.r), scale(c.g), scale(c.b), c.a};
        }
        v.color = c;
        v.u = u;
        v.v = tv;
    };
    V3F_C4B_T2F_Quad q;
    // Texture v runs downwards while y runs upwards, so the bottom corners take v = 1 and the top
    // ones v = 0.
    vertex(q.bl, 0.f, 0.f, bl, 0.f, 1.f);
    vertex(q.br, s.width, 0.f, br, 1.f, 1.f);
    vertex(q.tl, 0.f, s.height, tl, 0.f, 0.f);
    vertex(q.tr, s.width, s.height, tr, 1.f, 0.f);
    renderer->drawQuad(q, renderer->whiteTexture(), blend_);
}

}  // namespace engine
