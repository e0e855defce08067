// Scissor clipping: nested clips intersect and the outer clip is back after the inner one pops;
// a render target has clipping of its own and gives the screen's back when it ends.

#include "RenderFixture.h"
#include "engine/render/RenderTexture.h"

namespace test {
namespace {

using engine::AffineTransform;
using engine::LayerColor;
using engine::Rect;
using engine::Vec2;

/// Clips its subtree to a rectangle of its own space, as the game's clipping layer does.
class ClipNode : public engine::Node {
public:
    static ClipNode* create(Rect clip) {
        auto* n = new ClipNode();
        n->clip_ = clip;
        n->autorelease();
        return n;
    }
    // The rectangle stays pushed for the whole of Node::visit, so it applies to everything the
    // subtree draws, and a ClipNode further down pushes on top of it. The early return for a
    // hidden node comes before the push, which keeps pushes and pops paired.
    void visit(engine::Renderer* r, const AffineTransform& parentToWorld) override {
        if (!isVisible()) return;
        // clip_ is in this node's own space, so it goes through the node's transform first and the
        // parent's second. Node::visit below is given the untouched parentToWorld.
        r->pushScissor(nodeToParentTransform().then(parentToWorld).apply(clip_));
        Node::visit(r, parentToWorld);
        r->popScissor();
    }

private:
    Rect clip_;
};

LayerColor* layer(engine::Color4B c, Rect r) {
    LayerColor* l = LayerColor::create(c, r.size.width, r.size.height);
    l->setPosition(r.origin);
    return l;
}

class RenderClipTest : public RenderFixture {};

TEST_F(RenderClipTest, NestedClipsIntersectAndTheOuterClipSurvivesTheInnerPop) {
    ClipNode* outer = ClipNode::create(Rect(10, 10, 30, 20));  // x 10..39, y 10..29
    ClipNode* inner = ClipNode::create(Rect(20, 0, 40, 20));   // x 20..59, y 0..19
    // Together the two clips leave x 20..39, y 10..19. The red layer covers the whole frame, so
    // clipping alone decides where red shows.
    inner->addChild(layer(kRed, Rect(0, 0, 64, 48)));
    outer->addChild(inner, 0);
    // Its rows start at 24, above the inner clip's last row, 19, so green can show only once that
    // clip is gone. The outer clip keeps rows 24..29 of it.
    outer->addChild(layer(kGreen, Rect(0, 24, 64, 24)), 1);  // drawn after the inner clip pops
    scene->addChild(outer, 0);
    scene->addChild(layer(kBlue, Rect(50, 36, 8, 8)), 1);    // after every clip
    engine::Ref<engine::Image> img = shot();

    EXPECT_TRUE(colorNear(pixelAt(*img, 25, 15), kRed)) << "inside both clips";
    EXPECT_TRUE(colorNear(pixelAt(*img, 45, 15), kBlack)) << "inside the inner clip only";
    EXPECT_TRUE(colorNear(pixelAt(*img, 15, 15), kBlack)) << "inside the outer clip only";
    EXPECT_TRUE(colorNear(pixelAt(*img, 20, 19), kRed)) << "the intersection's corner";
    EXPECT_TRUE(colorNear(pixelAt(*img, 25, 27), kGreen)) << "outer clip, after the inner pop";
    // x 45 is past the outer clip's last column, 39, but inside the green layer, so an inner pop
    // that dropped both clips would show green here.
    EXPECT_TRUE(colorNear(pixelAt(*img, 45, 27), kBlack)) << "the outer clip must still hold";
    EXPECT_TRUE(colorNear(pixelAt(*img, 25, 35), kBlack)) << "above the outer clip";
    EXPECT_TRUE(colorNear(pixelAt(*img, 52, 38), kBlue)) << "no clip after both pop";
}

TEST_F(RenderClipTest, RenderTargetIsUnclippedAndTheScreenClipReturns) {
    engine::Renderer* r = renderer();
    r->beginFrame(*view());
    // Smaller than the 16 × 16 target, so if this clip still applied there, columns 8..15 of the
    // target would stay clear.
    r->pushScissor(Rect(0, 0, 8, 8));
    engine::Ref<engine::RenderTexture> rt = engine::RenderTexture::create(16, 16);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 0, 0);
    EXPECT_FALSE(r->isScissorEnabled());
    layer(kRed, Rect(0, 0, 16, 16))->visit(r, AffineTransform::identity());
    rt->end();
    EXPECT_TRUE(r->isScissorEnabled());
    EXPECT_EQ(r->scissorPixels(), Rect(0, 0, 8, 8));
    layer(kGreen, Rect(0, 0, 64, 48))->visit(r, AffineTransform::identity());
    r->popScissor();
    r->endFrame();

    engine::Ref<engine::Image> picture = rt->newImage();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(colorNear(picture->getPixel(15, 0), kRed)) << "the screen's clip leaked into the target";
    // The layers were visited by hand and never joined the scene, so the framebuffer is read as it
    // stands instead of drawing the scene again.
    engine::Ref<engine::Image> screen = screenAsDrawn();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(colorNear(pixelAt(*screen, 4, 4), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(*screen, 8, 4), kBlack)) << "the screen's clip came back";
}

TEST_F(RenderClipTest, PopWithoutPushIsLoggedAndHarmless) {
    LogCapture logs;
    engine::Renderer* r = renderer();
    r->beginFrame(*view());
    r->popScissor();
    // Fills the frame after the stray pop, so red in the far corner (63, 47) shows that no scissor
    // was left on.
    layer(kRed, Rect(0, 0, 64, 48))->visit(r, AffineTransform::identity());
    r->endFrame();
    EXPECT_TRUE(logs.contains("popScissor without a pushed scissor"));
    engine::Ref<engine::Image> screen = screenAsDrawn();
    EXPECT_TRUE(colorNear(pixelAt(*screen, 63, 47), kRed));
}

}  // namespace
}  // namespace test
