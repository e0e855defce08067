// The mask-shader sprites: each blend mode draws the colour its formula gives (expected values
// computed here from the formulas), the alpha-0 rule of the HSL modes, a sprite without a mask
// blending with itself, the blend equation modes, one draw call per sprite, the mask's
// ownership, and the colour-HSL tint.

#include <iterator>
#include <ostream>
#include <string>

#include "FyxShaderFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderTexture.h"
#include "fyx/shader/FyxSpriteShaderColor.h"
#include "fyx/shader/FyxSpriteShaderColorHSL.h"
#include "fyx/shader/FyxSpriteShaderHue.h"
#include "fyx/shader/FyxSpriteShaderLuminosity.h"
#include "fyx/shader/FyxSpriteShaderMultiply.h"
#include "fyx/shader/FyxSpriteShaderOverlay.h"
#include "fyx/shader/FyxSpriteShaderSaturation.h"
#include "fyx/shader/FyxSpriteShaderScreen.h"

namespace fyxshadertest {
namespace {

using engine::Color4B;

// --- The modes and their formulas ------------------------------------------------------------------

/// An HSL mode: picks each of hue, saturation and lightness from the base or the mask; the base
/// shows unchanged where either is fully transparent.
Rgba hslMode(Rgba b, Rgba m, bool hueFromMask, bool satFromMask, bool lightFromMask) {
    // The test is for exactly zero: an alpha of 1/255 on either side already takes the full
    // conversion below. The base comes back with its own alpha, so a transparent base stays
    // transparent.
    if (b.a == 0 || m.a == 0) return b;
    const Hsl hb = toHsl(b), hm = toHsl(m);
    Rgba out = fromHsl({hueFromMask ? hm.h : hb.h, satFromMask ? hm.s : hb.s, lightFromMask ? hm.l : hb.l});
    // Beyond the zero test above the mask's alpha has no influence: the result takes the base's
    // alpha, whatever the mask's is.
    out.a = b.a;
    return out;
}

Rgba overlay(Rgba b, Rgba m) {
    auto ch = [](double x, double y) { return x < 0.5 ? 2 * x * y : 1 - 2 * (1 - x) * (1 - y); };
    return {ch(b.r, m.r), ch(b.g, m.g), ch(b.b, m.b), b.a};
}

// Multiplies the inverted channels and inverts the product, so no channel gets darker than the
// base or the mask. Green 60 with 120 gives 1 - 0.765 * 0.529 = 0.595, about 152. A black mask
// channel leaves the base channel as it is.
Rgba lighten(Rgba b, Rgba m) {  // FyxSpriteShaderMultiply
    auto ch = [](double x, double y) { return 1 - (1 - x) * (1 - y); };
    return {ch(b.r, m.r), ch(b.g, m.g), ch(b.b, m.b), b.a};
}

struct Mode {
    // Also the suffix of the generated test names, so it must be unique and hold only letters,
    // digits or underscores. The alpha test compares it with "Screen" as well.
    const char* name;
    // A plain function pointer, so the lambdas in kModes may capture nothing. They spell out the
    // FyxSpriteShader* return type because the conversion needs an exact match; a deduced type
    // would be the subclass pointer.
    FyxSpriteShader* (*make)(engine::Texture2D*);
    Rgba (*formula)(Rgba base, Rgba mask);
    bool hslAlphaRule;  // keeps the base where the mask or the base is fully transparent
};

// The three flags handed to hslMode are hue, saturation and lightness, in that order. Note which
// formula belongs to which class further down: Multiply is checked against the inverted product in
// lighten, Screen against the plain product.
const Mode kModes[] = {
    {"Hue", [](engine::Texture2D* t) -> FyxSpriteShader* { return FyxSpriteShaderHue::createWithTexture(t); },
     [](Rgba b, Rgba m) { return hslMode(b, m, true, false, false); }, true},
    {"Saturation",
     [](engine::Texture2D* t) -> FyxSpriteShader* { return FyxSpriteShaderSaturation::createWithTexture(t); },
     [](Rgba b, Rgba m) { return hslMode(b, m, false, true, false); }, true},
    {"Color", [](engine::Texture2D* t) -> FyxSpriteShader* { return FyxSpriteShaderColor::createWithTexture(t); },
     [](Rgba b, Rgba m) { return hslMode(b, m, true, true, false); }, true},
    {"Luminosity",
     [](engine::Texture2D* t) -> FyxSpriteShader* { return FyxSpriteShaderLuminosity::createWithTexture(t); },
     [](Rgba b, Rgba m) { return hslMode(b, m, false, false, true); }, true},
    {"Overlay",
     [](engine::Texture2D* t) -> FyxSpriteShader* { return FyxSpriteShaderOverlay::createWithTexture(t); }, overlay,
     false},
    {"Multiply",
     [](engine::Texture2D* t) -> FyxSpriteShader* { return FyxSpriteShaderMultiply::createWithTexture(t); }, lighten,
     false},
    {"Screen", [](engine::Texture2D* t) -> FyxSpriteShader* { return FyxSpriteShaderScreen::createWithTexture(t); },
     times, false},
};

/// Opaque base and mask pairs that reach every branch: each channel as the maximum, lightness
/// below and above one half, grey bases and masks, a hue that wraps below 0, channels on both
/// sides of one half for the overlay.
struct Pair {
    Color4B base, mask;
};
// The mask {60, 10, 30} is the hue that wraps: red is the maximum and green lies below blue, so
// (10 - 30) / 50 = -0.4 of a sixth turn, which needs a full turn added. The green 128 in {250,
// 128, 5} is 0.502, just past the overlay's switch at one half.
const Pair kPairs[] = {
    {{200, 60, 30, 255}, {20, 120, 220, 255}},   {{40, 180, 90, 255}, {250, 200, 10, 255}},
    {{90, 70, 230, 255}, {128, 128, 128, 255}},  {{230, 220, 250, 255}, {60, 10, 30, 255}},
    {{128, 128, 128, 255}, {30, 200, 120, 255}}, {{250, 128, 5, 255}, {100, 40, 160, 255}},
    {{12, 40, 20, 255}, {200, 255, 240, 255}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Mode.
// Without it a failing case would print the struct's raw bytes instead of the mode's name.
void PrintTo(const Mode& mode, std::ostream* os) { *os << mode.name; }

// Adds the parameter to the existing fixture, so the TEST_P bodies can use the same helpers as the
// TEST_F tests below.
class FyxShaderModeTest : public FyxShaderTest, public ::testing::WithParamInterface<Mode> {};

// Places one sprite for each pair in cells 0 to 6 and a tinted one in cell 7, then reads all eight
// results from a single picture.
TEST_P(FyxShaderModeTest, DrawsTheFormulaTimesTheNodeColour) {
    const Mode& mode = GetParam();
    const int n = int(std::size(kPairs));
    for (int i = 0; i < n; ++i) {
        FyxSpriteShader* s = place(mode.make(solid(kPairs[i].base)), i);
        ASSERT_TRUE(s);
        s->setMaskTexture(solid(kPairs[i].mask));
    }
    // The first pair again, tinted: the result is multiplied by the node's colour.
    const engine::Color3B tint{255, 128, 64};
    FyxSpriteShader* tinted = place(mode.make(solid(kPairs[0].base)), n);
    // Base and mask are those of cell 0, so a failure here alone points at the tint and not at the
    // blend.
    tinted->setMaskTexture(solid(kPairs[0].mask));
    tinted->setColor(tint);

    engine::Ref<engine::Image> img = shot();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE("pair " + std::to_string(i));
        const Color4B want = toBytes(mode.formula(toRgba(kPairs[i].base), toRgba(kPairs[i].mask)));
        EXPECT_TRUE(near(atCell(*img, i), want, 2, true));
    }
    // The tint's alpha of 1 leaves the formula's alpha alone. Its three factors differ, so
    // channels that were swapped would show.
    const Rgba tintF{tint.r / 255.0, tint.g / 255.0, tint.b / 255.0, 1};
    // The tint is applied to the finished blend, not to the base beforehand. For Screen the green
    // of the first pair is 60 * 120 / 255 = 28, and the tint of 128 brings it to 14.
    const Color4B want = toBytes(times(mode.formula(toRgba(kPairs[0].base), toRgba(kPairs[0].mask)), tintF));
    EXPECT_TRUE(near(atCell(*img, n), want, 2, true)) << "tinted";
    // Seven pairs and the tinted sprite make 8.
    EXPECT_EQ(renderer()->drawCalls(), unsigned(n + 1)) << "one draw call per sprite";
}

TEST_P(FyxShaderModeTest, ATransparentMaskKeepsTheBaseOnlyInTheHslModes) {
    const Mode& mode = GetParam();
    const Color4B base{200, 60, 30, 255}, mask{20, 120, 220, 255}, clear{0, 0, 0, 0};
    // Left half of the mask transparent, right half opaque.
    engine::Texture2D* halfMask = textureOf(makeImage(4, 4, [&](int x, int) { return x < 2 ? clear : mask; }).get());
    FyxSpriteShader* s = place(mode.make(solid(base)), 0);
    s->setMaskTexture(halfMask);
    engine::Ref<engine::Image> img = shot();
    const Rgba b = toRgba(base);
    // For the modes without the alpha rule the formula simply runs on a black, fully transparent
    // mask. Overlay then turns the red 200 into 1 - 2 * 0.216 = 0.569, about 145, and the green 60
    // into 0.
    const Color4B left = toBytes(mode.formula(b, toRgba(clear)));
    // This checks the reference formula, not the drawing. The flag is not tested the other way
    // round, because lighten also returns the base's colour for a black mask: 1 - (1 - x) * 1 = x.
    if (mode.hslAlphaRule) {
        EXPECT_EQ(left, base) << "the reference keeps the base";
    }
    // Both samples lie in the outermost mask columns, at x 0.5 and 3.5, well away from the change
    // between the halves at x = 2.
    EXPECT_TRUE(near(at(*img, cell(0) + engine::Vec2(0.5f, 2)), left, 2, true)) << "under the transparent mask";
    EXPECT_TRUE(near(at(*img, cell(0) + engine::Vec2(3.5f, 2)), toBytes(mode.formula(b, toRgba(mask))), 2, true));
}

TEST_P(FyxShaderModeTest, ResultAlphaIsTheBasesOrForScreenBaseTimesMask) {
    // Drawn into a transparent render texture, what is read back is the program's own output.
    const Mode& mode = GetParam();
    const Color4B base{200, 100, 50, 255}, mask{64, 64, 64, 128};  // mask premultiplied, half alpha
    FyxSpriteShader* s = mode.make(solid(base));
    s->setMaskTexture(solid(mask));
    // Puts the sprite's lower left corner on the origin of the render texture.
    s->setAnchorPoint(engine::Vec2(0, 0));
    engine::RenderTexture* rt = engine::RenderTexture::create(4, 4);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 0, 0);
    // The sprite is never added to the scene; it is visited by hand with an identity transform.
    // The call has to stand between beginWithClear and end to land in the texture.
    s->visit(renderer(), engine::AffineTransform());
    rt->end();
    engine::Ref<engine::Image> img(rt->newImage());
    ASSERT_TRUE(img);
    const Color4B want = toBytes(mode.formula(toRgba(base), toRgba(mask)));
    // Makes sure the formulas really differ in alpha before the drawing is compared with them:
    // Screen gives 1 * 128 / 255, hence 128, the others keep the base's 255.
    EXPECT_EQ(want.a, std::string(mode.name) == "Screen" ? 128 : 255) << "the reference";
    EXPECT_TRUE(near(img->getPixel(1, 1), want));
}

// Runs the three tests above once for each of the seven modes, 21 in all. The generator puts the
// mode's name at the end of each test name in place of an index.
INSTANTIATE_TEST_SUITE_P(FyxShaderModes, FyxShaderModeTest, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& p) { return std::string(p.param.name); });

// --- Without a mask ------------------------------------------------------------------------------

TEST_F(FyxShaderTest, WithoutAMaskTheSpriteBlendsWithItsOwnImage) {
    const Color4B base{200, 100, 50, 255};
    // A sprite of the same class with a white mask draws first and leaves its mask on unit 1.
    FyxSpriteShaderScreen* masked = place(FyxSpriteShaderScreen::createWithTexture(solid(base)), 0);
    // White is the neutral mask of the product, so cell 0 must show the base itself.
    masked->setMaskTexture(solid({255, 255, 255, 255}));
    // If this sprite picked up the white mask left behind, it would show {200, 100, 50}. Blended
    // with itself it shows about {157, 39, 10}, far enough away to tell the two apart.
    FyxSpriteShaderScreen* own = place(FyxSpriteShaderScreen::createWithTexture(solid(base)), 1);
    // The fallback to its own image is not stored as a mask: the getter still answers null.
    ASSERT_EQ(own->getMaskTexture(), nullptr);
    place(FyxSpriteShaderHue::createWithTexture(solid(base)), 2);

    engine::Ref<engine::Image> img = shot();
    const Rgba b = toRgba(base);
    EXPECT_TRUE(near(atCell(*img, 0), base, 2, true)) << "white mask";
    EXPECT_TRUE(near(atCell(*img, 1), toBytes(times(b, b)), 2, true)) << "base × base, not the other's mask";
    EXPECT_TRUE(near(atCell(*img, 2), base, 2, true)) << "its own hue: unchanged";
}

// --- Blend equation ------------------------------------------------------------------------------

struct EquationCase {
    const char* name;
    // A pointer to a member function, so one loop can go through the three setters.
    void (FyxSpriteShader::*set)();
    int mode;
    uint8_t grey;  // 64 drawn with blend (ONE, ONE) over 128
};

TEST_F(FyxShaderTest, BlendEquationModesApplyToTheirDrawOnly) {
    // The source is 64 and the destination 128. Add gives 64 + 128 = 192, subtract gives 64 - 128,
    // which is cut to 0, and reverse subtract gives 128 - 64 = 64.
    const EquationCase cases[] = {
        {"add", &FyxSpriteShader::setGL_FUNC_ADD, 0, 192},
        {"subtract", &FyxSpriteShader::setGL_FUNC_SUBTRACT, 1, 0},
        {"reverse subtract", &FyxSpriteShader::setGL_FUNC_REVERSE_SUBTRACT, 2, 64},
    };
    // Order -1 puts the grey layer under the sprites, which gives the blend its destination of
    // 128.
    scene->addChild(engine::LayerColor::create({128, 128, 128, 255}), -1);
    int i = 0;
    for (const EquationCase& c : cases) {
        // A white base makes the Screen product equal to the mask, so the source is exactly the 64
        // set below. Shader sprites take the even cells, plain ones the odd cells.
        FyxSpriteShaderScreen* s = place(FyxSpriteShaderScreen::createWithTexture(solid({255, 255, 255, 255})), 2 * i);
        s->setMaskTexture(solid({64, 64, 64, 255}));
        s->setBlendFunc({engine::BlendFunc::kOne, engine::BlendFunc::kOne});
        (s->*c.set)();
        EXPECT_EQ(s->getBlendEquationMode(), c.mode) << c.name;
        // A plain sprite right after it must draw with add again.
        engine::Sprite* plain = engine::Sprite::createWithTexture(solid({64, 64, 64, 255}));
        // With add this gives 64 + 128 = 192. A subtract left over from the sprite before would
        // give 0, a reverse subtract 64.
        plain->setBlendFunc({engine::BlendFunc::kOne, engine::BlendFunc::kOne});
        place(plain, 2 * i + 1);
        ++i;
    }
    engine::Ref<engine::Image> img = shot();
    i = 0;
    for (const EquationCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(near(atCell(*img, 2 * i), {c.grey, c.grey, c.grey, 255}, 2, true));
        EXPECT_TRUE(near(atCell(*img, 2 * i + 1), {192, 192, 192, 255}, 2, true)) << "the plain sprite after it";
        ++i;
    }
    // The last shader sprite used reverse subtract, so Add here means the equation was put back
    // after its draw.
    EXPECT_EQ(engine::GLStateCache::shared().currentBlendEquation(), uint32_t(engine::BlendEquation::Add));
}

// --- Mask ownership and factories ----------------------------------------------------------------

TEST_F(FyxShaderTest, SettingTheSameMaskKeepsItAndANewMaskReleasesTheOld) {
    FyxSpriteShaderScreen* s = place(FyxSpriteShaderScreen::createWithTexture(solid({255, 255, 255, 255})), 0);
    // A weak reference, so the test can watch the texture without counting as an owner.
    engine::WeakRef<engine::Texture2D> first = solid({10, 20, 30, 255});
    s->setMaskTexture(first.get());
    engine::AutoreleasePool::shared().drain();  // now the sprite is the mask's only owner
    ASSERT_TRUE(first);
    EXPECT_EQ(first->referenceCount(), 1u);

    // With the sprite as the only owner, releasing the old mask before retaining the new one would
    // destroy the very texture being set.
    s->setMaskTexture(s->getMaskTexture());
    ASSERT_TRUE(first) << "retained before it was released";
    EXPECT_EQ(first->referenceCount(), 1u);

    s->setMaskTexture(nullptr);  // refused
    EXPECT_EQ(s->getMaskTexture(), first.get());

    engine::Texture2D* second = solid({40, 50, 60, 255});
    s->setMaskTexture(second);
    // Empties the pool so that the sprite is the second mask's only owner. The first had no other
    // owner left and is gone.
    engine::AutoreleasePool::shared().drain();
    EXPECT_TRUE(first.expired());
    engine::WeakRef<engine::Texture2D> kept = second;
    // From here on the pointer s must not be used: the sprite goes together with its mask.
    scene->removeAllChildren();
    engine::AutoreleasePool::shared().drain();
    EXPECT_TRUE(kept.expired()) << "the sprite released its mask when it went";
}

TEST_F(FyxShaderTest, FactoriesAnswerNullWithoutAPicture) {
    EXPECT_EQ(FyxSpriteShaderHue::create("no/such/picture.png"), nullptr);
    EXPECT_EQ(FyxSpriteShaderOverlay::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(FyxSpriteShaderScreen::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(FyxSpriteShaderColorHSL::createWithSpriteFrameName("no-such-frame"), nullptr);
    // The sides differ, so a swapped width and height would show in the content size.
    FyxSpriteShaderMultiply* s = FyxSpriteShaderMultiply::createWithTexture(solid({1, 2, 3, 255}, 6, 5));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), engine::Size(6, 5));
    ASSERT_TRUE(s->getShaderProgram());
    EXPECT_TRUE(s->getShaderProgram()->isValid()) << s->getShaderProgram()->getErrorLog();
    // OpenGL answers -1 for a uniform the linked program does not use, so 0 or more means the
    // shader really reads it.
    EXPECT_GE(s->getTextureLocation(), 0);
    EXPECT_GE(s->getMaskLocation(), 0);
}

// --- Colour-HSL ----------------------------------------------------------------------------------

struct TintCase {
    Color4B base;
    engine::Color3B mask;
    float sScale, lScale;
};

TEST_F(FyxShaderTest, ColorHslTintsWithTheMaskColourAndScales) {
    const TintCase cases[] = {
        {{200, 60, 30, 255}, {20, 120, 220}, 1.f, 1.f},
        {{40, 180, 90, 255}, {250, 200, 10}, 0.5f, 1.5f},
        {{230, 220, 250, 255}, {250, 240, 200}, 3.f, 3.f},  // both cut to 1: white
        {{40, 180, 90, 255}, {250, 200, 10}, 3.f, 1.f},     // saturation cut to 1
        {{90, 70, 230, 255}, {128, 128, 128}, 1.f, 1.f},    // a grey mask: saturation 0
        {{128, 128, 128, 255}, {60, 10, 30}, 1.f, 2.f},     // a grey base: saturation 0
    };
    const int n = int(std::size(cases));
    for (int i = 0; i < n; ++i) {
        FyxSpriteShaderColorHSL* s = place(FyxSpriteShaderColorHSL::createWithTexture(solid(cases[i].base)), i);
        s->setMaskColor(cases[i].mask);
        s->setSaturationScale(cases[i].sScale);
        s->setLuminosityScale(cases[i].lScale);
    }
    engine::Ref<engine::Image> img = shot();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const TintCase& c = cases[i];
        const Hsl b = toHsl(toRgba(c.base));
        const Hsl m = toHsl(toRgba({c.mask.r, c.mask.g, c.mask.b, 255}));
        // Hue comes from the mask alone, while saturation and lightness are products of both
        // colours, scaled and then cut to 1. In the third case lightness is 0.922 * 0.882 * 3 =
        // 2.44, cut to 1, which is white whatever the hue and saturation are.
        const Rgba want = fromHsl({m.h, std::min(1.0, m.s * b.s * c.sScale), std::min(1.0, b.l * m.l * c.lScale)});
        EXPECT_TRUE(near(atCell(*img, i), toBytes(want), 2, true));
    }
    EXPECT_TRUE(near(atCell(*img, 2), {255, 255, 255, 255}, 0, true)) << "scaled past 1";
    // Colour and scales differ between the sprites, and each of the six still costs one draw call.
    EXPECT_EQ(renderer()->drawCalls(), unsigned(n));
}

}  // namespace
}  // namespace fyxshadertest
