// Shader programs: custom fragment programs against the built-in vertex program, the default
// precision, bad programs falling back, uniforms per draw, and a custom draw with a second
// texture coexisting with the batch.

#include "RenderFixture.h"
#include "engine/render/ShaderProgram.h"

namespace test {
namespace {

using engine::Ref;
using engine::ShaderProgram;
using engine::Sprite;
using engine::Vec2;

class RenderShaderTest : public RenderFixture {};

// GLSL ES gives fragment shaders no default float precision, so on ES the first source compiles
// only if one is supplied for it, while the second must be accepted with its own. Both swizzle to
// bgra, so a red texture turns blue exactly when the custom program ran.
TEST_F(RenderShaderTest, CustomFragmentProgramsCompileWithOrWithoutTheirOwnPrecision) {
    struct Case {
        const char* name;
        const char* source;
    } cases[] = {
        {"no precision statement",
         "varying vec4 v_fragmentColor;\n"
         "varying vec2 v_texCoord;\n"
         "uniform sampler2D u_texture0;\n"
         "void main() { gl_FragColor = (v_fragmentColor * texture2D(u_texture0, v_texCoord)).bgra; }\n"},
        {"its own low precision",
         "#ifdef GL_ES\nprecision lowp float;\n#endif\n"
         "varying vec4 v_fragmentColor;\n"
         "varying vec2 v_texCoord;\n"
         "uniform sampler2D u_texture0;\n"
         "void main() { gl_FragColor = (v_fragmentColor * texture2D(u_texture0, v_texCoord)).bgra; }\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        ShaderProgram* swap = ShaderProgram::createWithFragmentSource(c.source);
        ASSERT_TRUE(swap->isValid()) << swap->getErrorLog();
        Sprite* s = addSprite(solidTexture(kRed), Vec2(0, 0), Vec2(8, 8));
        s->setShaderProgram(swap);
        addSprite(solidTexture(kRed), Vec2(0, 0), Vec2(30, 8));  // the built-in program beside it
        Ref<engine::Image> img = shot();
        EXPECT_TRUE(colorNear(pixelAt(*img, 9, 9), kBlue)) << "red and blue swapped";
        EXPECT_TRUE(colorNear(pixelAt(*img, 31, 9), kRed));
    }
}

// The two sources fail at different stages. The first is a syntax error in the fragment shader
// alone; the second compiles, and fails only when it is linked against a vertex program that does
// not supply v_elsewhere.
TEST_F(RenderShaderTest, BrokenProgramsAreLoggedAndSpritesFallBackToTheBuiltIn) {
    struct Case {
        const char* name;
        const char* source;
        const char* logged;
    } cases[] = {
        {"compile error", "void main() { gl_FragColor = vec4(1.0) + ; }\n", "fragment shader does not compile"},
        {"link error: a varying the vertex program never writes",
         "varying vec4 v_elsewhere;\nvoid main() { gl_FragColor = v_elsewhere; }\n", "does not link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        // Has to exist before the program is created, since creation is what logs. A fresh capture
        // for each case keeps an earlier case's lines from satisfying this one.
        LogCapture logs;
        ShaderProgram* bad = ShaderProgram::createWithFragmentSource(c.source);
        EXPECT_FALSE(bad->isValid());
        EXPECT_TRUE(bad->hasFailed());
        EXPECT_FALSE(bad->getErrorLog().empty());
        EXPECT_TRUE(logs.contains(c.logged)) << (logs.lines.empty() ? "(nothing logged)" : logs.lines.back());
        // -1 is also what GL itself returns for a uniform it cannot find, and GL ignores uniform
        // calls on that location.
        EXPECT_EQ(bad->getUniformLocation("u_texture0"), -1);
        bad->setUniform("u_anything", 1.f);  // harmless
        // The sprite is handed the failed program, not a null one, so red on screen means drawing
        // went on without it.
        addSprite(solidTexture(kRed), Vec2(0, 0), Vec2(8, 8))->setShaderProgram(bad);
        EXPECT_TRUE(colorNear(pixelAt(*shot(), 9, 9), kRed));
    }
}

/// Sets its program's colour uniforms just before it is queued, as the game's effect sprites do.
class TintedBySprite : public Sprite {
public:
    static TintedBySprite* create(engine::Texture2D* t, float r, float g, float b, float scale) {
        auto* s = new TintedBySprite();
        s->initWithTexture(t);
        s->rgb_[0] = r, s->rgb_[1] = g, s->rgb_[2] = b;
        s->scale_ = scale;
        s->setAnchorPoint(Vec2(0, 0));
        s->autorelease();
        return s;
    }
    // The uniforms must be set before Sprite::draw queues the quad. Sprites that share a program
    // overwrite each other's values here, so each quad has to be drawn with the values current
    // when it was queued.
    void draw(engine::Renderer* r, const engine::AffineTransform& world) override {
        getShaderProgram()->setUniform("c_mask", rgb_[0], rgb_[1], rgb_[2]);
        getShaderProgram()->setUniform("s_scale", scale_);
        Sprite::draw(r, world);
    }

private:
    float rgb_[3] = {0, 0, 0};
    float scale_ = 1.f;
};

TEST_F(RenderShaderTest, UniformsSetBetweenDrawsApplyToTheirOwnDraw) {
    ShaderProgram* tint = ShaderProgram::createWithFragmentSource(
        "varying vec4 v_fragmentColor;\n"
        "varying vec2 v_texCoord;\n"
        "uniform sampler2D u_texture0;\n"
        "uniform vec3 c_mask;\n"
        "uniform float s_scale;\n"
        "void main() { float a = texture2D(u_texture0, v_texCoord).a;"
        " gl_FragColor = vec4(c_mask * s_scale * a, a); }\n");
    ASSERT_TRUE(tint->isValid()) << tint->getErrorLog();
    // Opaque white has alpha 1, so the shader's output is just c_mask × s_scale: red for the first
    // sprite, and green at 0.5, about 128, for the second.
    engine::Texture2D* t = solidTexture(kWhite);
    TintedBySprite* a = TintedBySprite::create(t, 1.f, 0.f, 0.f, 1.f);
    TintedBySprite* b = TintedBySprite::create(t, 0.f, 1.f, 0.f, 0.5f);
    a->setShaderProgram(tint);
    b->setShaderProgram(tint);
    a->setPosition(Vec2(4, 4));
    b->setPosition(Vec2(20, 4));
    scene->addChild(a);
    scene->addChild(b);
    Ref<engine::Image> img = shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 5, 5), kRed)) << "the first sprite kept its own uniforms";
    EXPECT_TRUE(colorNear(pixelAt(*img, 21, 5), engine::Color4B{0, 128, 0, 255}));
    // Texture and program are the same for both sprites, so only the uniform change separates
    // them. One merged call would paint both with a single set of values.
    EXPECT_EQ(renderer()->drawCalls(), 2u);
}

/// Draws itself with GL through the renderer's custom-draw path, its mask on texture unit 1.
class MaskedSprite : public Sprite {
public:
    static MaskedSprite* create(engine::Texture2D* t, engine::Texture2D* mask, ShaderProgram* p) {
        auto* s = new MaskedSprite();
        s->initWithTexture(t);
        s->mask_ = mask;
        s->setShaderProgram(p);
        s->setAnchorPoint(Vec2(0, 0));
        s->autorelease();
        return s;
    }
    // Replaces Sprite::draw entirely: the quad goes straight to drawQuadNow with both textures and
    // is not queued as a batched sprite.
    void draw(engine::Renderer* r, const engine::AffineTransform& world) override {
        r->drawQuadNow(getQuad(), world, getShaderProgram(), getTexture(), mask_.get(), getBlendFunc());
    }

private:
    // A counted reference, so the mask lives as long as the sprite that draws with it.
    Ref<engine::Texture2D> mask_;
};

TEST_F(RenderShaderTest, CustomDrawWithASecondTextureCoexistsWithTheBatch) {
    ShaderProgram* masked = ShaderProgram::createWithFragmentSource(
        "varying vec4 v_fragmentColor;\n"
        "varying vec2 v_texCoord;\n"
        "uniform sampler2D u_texture0;\n"
        "uniform sampler2D u_mask;\n"
        "void main() { gl_FragColor = v_fragmentColor * texture2D(u_texture0, v_texCoord)"
        " * texture2D(u_mask, v_texCoord).a; }\n");
    ASSERT_TRUE(masked->isValid()) << masked->getErrorLog();
    // A sampler uniform holds a texture unit number, not a texture name. Left at GL's default of 0
    // it would sample the opaque red texture as its own mask, and nothing would be masked out.
    masked->setUniform("u_mask", 1);
    // Columns 0..3 are opaque and 4..7 clear. With the sprite at x 20 and drawn at its own size,
    // red shows at x 20..23 and the background at x 24..27.
    engine::Texture2D* mask = textureOf(makeImage(8, 8, [](int x, int) { return x < 4 ? kWhite : kClear; }).get());
    addSprite(solidTexture(kGreen, 8, 8), Vec2(0, 0), Vec2(0, 20));  // batched before
    MaskedSprite* m = MaskedSprite::create(solidTexture(kRed, 8, 8), mask, masked);
    m->setPosition(Vec2(20, 20));
    scene->addChild(m);
    addSprite(solidTexture(kBlue, 8, 8), Vec2(0, 0), Vec2(40, 20));  // batched after
    Ref<engine::Image> img = shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 2, 22), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(*img, 22, 22), kRed)) << "mask opaque";
    // Column 26 - 20 = 6 of the mask has alpha 0, which multiplies both colour and alpha to zero,
    // so the black screen stays.
    EXPECT_TRUE(colorNear(pixelAt(*img, 26, 22), kBlack)) << "mask clear";
    EXPECT_TRUE(colorNear(pixelAt(*img, 42, 22), kBlue)) << "the sprite after it samples unit 0 again";
    // One call for the green sprite, one for the custom draw and one for the blue sprite. The
    // custom draw splits the batch, and the two batched sprites differ in texture anyway.
    EXPECT_EQ(renderer()->drawCalls(), 3u);
}

}  // namespace
}  // namespace test
