// Batching and the GL state cache: draw calls per texture change and per full batch, and the
// cache staying true to GL after outside calls and after objects are deleted.

#include <GLES2/gl2.h>

#include "RenderFixture.h"
#include "engine/render/GLStateCache.h"

namespace test {
namespace {

using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;

class RenderBatchTest : public RenderFixture {};

TEST_F(RenderBatchTest, DrawCallsFollowTextureChangesAndBatchSize) {
    struct Case {
        const char* name;
        int sprites;
        int run;  // sprites in a row sharing a texture before switching to the other
        bool colorLayerBehind;
        unsigned calls;
    } cases[] = {
        {"one texture", 100, 100, false, 1},
        {"two textures alternating", 100, 1, false, 100},
        {"two textures in two runs", 100, 50, false, 2},
        {"a colour layer and one texture", 100, 100, true, 2},
        {"more quads than one batch holds", 5000, 5000, false, 2},
    };
    engine::Ref<Texture2D> textures[2] = {solidTexture(kRed), solidTexture(kGreen)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        if (c.colorLayerBehind) scene->addChild(engine::LayerColor::create(kBlue), -1);
        for (int i = 0; i < c.sprites; ++i)
            addSprite(textures[(i / c.run) % 2].get(), Vec2(0, 0), Vec2(float(i % 60), float(i % 44)));
        stage.frame();
        EXPECT_EQ(renderer()->drawCalls(), c.calls);
        EXPECT_EQ(stage.director().getDrawCalls(), c.calls);
    }
}

TEST_F(RenderBatchTest, InvalidateAfterOutsideGLCallsRestoresTheTruth) {
    addSprite(solidTexture(kRed), Vec2(0, 0), Vec2(4, 4));
    stage.frame();
    // Someone outside the engine changes program, texture and blending behind the cache.
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBlendFunc(GL_ZERO, GL_ZERO);
    engine::GLStateCache::shared().invalidate();
    EXPECT_TRUE(colorNear(pixelAt(*shot(), 5, 5), kRed));
}

TEST_F(RenderBatchTest, CacheForgetsDeletedObjectsSoTheirNamesBindAgain) {
    // GL may give a deleted object's name to the next new one. A cache that still believed the
    // old object bound would skip binding the new one. (GL ES binds any unused name as a new
    // object, which lets this happen here whatever names the driver hands out.)
    engine::GLStateCache& cache = engine::GLStateCache::shared();
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glGenFramebuffers(1, &framebuffer);
    cache.bindTexture(0, texture);
    cache.bindFramebuffer(framebuffer);
    cache.deleteTexture(texture);
    cache.deleteFramebuffer(framebuffer);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(cache.boundTexture(0), 0u);
    cache.bindTexture(0, texture);
    cache.bindFramebuffer(framebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), framebuffer);
    cache.deleteTexture(texture);
    cache.deleteFramebuffer(framebuffer);
}

}  // namespace
}  // namespace test
