#include "engine/nodes/LayerColor.h"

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

}  // namespace engine
