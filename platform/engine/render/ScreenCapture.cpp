/*
 * Draws a node into a new render texture sized to the visible area times the scale, then reads the
 * finished picture back as an image.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Image.h"

namespace engine {

Image* captureNode(Node* node, float scale) {
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    // The negated comparison turns away a NaN scale as well as zero and negative ones.
    if (!node || !renderer || !(scale > 0.f)) {
        log(LogLevel::Error, "engine", "captureNode: needs a node, a renderer and a positive scale");
        return nullptr;
    }
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    // A 333-point width at scale 0.5 gives 166.5 and rounds to 167; the minimum of 1 keeps a tiny
    // scale from asking for a texture without pixels.
    const int w = std::max(1, static_cast<int>(std::lround(visible.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(visible.height * scale)));
    Ref<RenderTexture> rt = RenderTexture::create(w, h);
    if (!rt) return nullptr;
    // The visible origin lands on pixel (0, 0); clipping inside maps through the same transform.
    rt->setPointsToPixels(
        AffineTransform::translation(-origin.x, -origin.y).then(AffineTransform::scaling(scale, scale)));
    rt->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // The visit is given the parent's transform; a node without a parent starts from the identity.
    const AffineTransform parentToWorld =
        node->getParent() ? node->getParent()->nodeToWorldTransform() : AffineTransform::identity();
    node->visit(renderer, parentToWorld);
    rt->end();
    return rt->newImage();
}

}  // namespace engine
