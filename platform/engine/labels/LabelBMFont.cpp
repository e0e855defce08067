/*
 * Lays a string out as quads in node space using whole-pixel pen positions, then transforms and
 * colours copies of them at draw time. A change of text, font or alignment runs layout() again.
 * Since layout() reads both the font and the page picture's size, setFntFile() fetches the two
 * before calling it. Colour and opacity are read in draw(), so changing them needs no new layout.
 */
#include "engine/labels/LabelBMFont.h"

#include <algorithm>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/labels/BMFontCache.h"
#include "engine/labels/Utf8.h"
#include "engine/render/Renderer.h"
#include "engine/textures/TextureCache.h"

namespace engine {

LabelBMFont* LabelBMFont::create() {
    auto* l = new LabelBMFont();
    l->autorelease();
    return l;
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    auto* l = new LabelBMFont();
    l->initWithString(text, fntFile);
    l->autorelease();
    return l;
}

LabelBMFont::LabelBMFont() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile) {
    // The text is stored directly rather than through setString(), so the layout in setFntFile()
    // is the only one.
    string_ = text;
    setFntFile(fntFile);
    return font_ != nullptr;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == string_) return;
    string_ = text;
    layout();
}

void LabelBMFont::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    font_ = fntFile.empty() ? nullptr : BMFontCache::shared().descriptor(fntFile);
    texture_ = nullptr;
    if (font_ && !font_->pageImagePath().empty()) texture_ = TextureCache::shared()->addImage(font_->pageImagePath());
    if (!blendSet_)
        blend_ = (!texture_ || texture_->hasPremultipliedAlpha()) ? BlendFunc::alphaPremultiplied()
                                                                  : BlendFunc::alphaNonPremultiplied();
    layout();
}

void LabelBMFont::setAlignment(TextHAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    layout();
}

void LabelBMFont::layout() {
    quads_.clear();
    if (!font_) {
        setContentSize(Size());
        return;
    }
    const BMFontDescriptor& font = *font_;
    const std::string_view text(string_);

    // First pass: each line's glyphs at pen positions from x = 0, and the line's width.
    struct Placed {
        const BMFontDescriptor::Glyph* glyph;
        int x;
    };
    // Starting with one line gives an empty text its height, and keeps widths.back() and
    // max_element below from meeting an empty vector.
    std::vector<std::vector<Placed>> lines(1);
    std::vector<int> widths(1, 0);
    char32_t previous = 0;
    bool hasPrevious = false;
    for (size_t pos = 0; pos < text.size();) {
        // Utf8::next moves pos past what it read, which is why the loop header has no increment.
        const char32_t c = Utf8::next(text, pos);
        if (c == U'\n') {
            lines.emplace_back();
            widths.push_back(0);
            // Kerning does not carry over a line break: the first character of a line has no left
            // neighbour.
            hasPrevious = false;
            continue;
        }
        const BMFontDescriptor::Glyph* g = font.glyph(c);
        // Only page 0's picture is loaded, so a glyph on another page is treated as missing.
        if (!g || g->page != 0) {
            if (font.noteMissing(c))
                log(LogLevel::Warning, "engine", "LabelBMFont: '%s' has no drawable character U+%04X ('%s'); skipped",
                    fntFile_.c_str(), static_cast<unsigned>(c), Utf8::encode(c).c_str());
            continue;
        }
        // pen refers to the line's entry in widths, so the width is simply where the pen stops.
        // With advances 22 and 20 and a kerning of -3, the second glyph sits at 19 and the line is
        // 39 wide.
        int& pen = widths.back();
        if (hasPrevious) pen += font.kerning(previous, c);
        lines.back().push_back(Placed{g, pen});
        pen += g->xAdvance;
        previous = c;
        hasPrevious = true;
    }
    // Negative kerning can leave a pen below zero; the outer max keeps the content width from
    // going negative.
    const int textW = std::max(0, *std::max_element(widths.begin(), widths.end()));
    const int lineHeight = font.lineHeight();
    const int textH = lineHeight * static_cast<int>(lines.size());

    // Second pass: quads in node space, y up from the bottom of the text.
    const float tw = texture_ ? static_cast<float>(texture_->getPixelsWide()) : 0.f;
    const float th = texture_ ? static_cast<float>(texture_->getPixelsHigh()) : 0.f;
    for (size_t i = 0; i < lines.size(); ++i) {
        int shift = 0;
        // Integer division keeps glyphs on whole pixels: a line of 61 inside a width of 100 shifts
        // by 19, not 19.5.
        if (alignment_ == TextHAlignment::Center) shift = (textW - widths[i]) / 2;
        if (alignment_ == TextHAlignment::Right) shift = textW - widths[i];
        // The first line's top is the full text height and each later one is lineHeight lower: two
        // lines of 38 have tops at 76 and 38.
        const int lineTop = textH - static_cast<int>(i) * lineHeight;
        for (const Placed& p : lines[i]) {
            const BMFontDescriptor::Glyph& g = *p.glyph;
            if (g.width == 0 || g.height == 0) continue;  // a space: advance only
            const float left = static_cast<float>(shift + p.x + g.xOffset);
            const float top = static_cast<float>(lineTop - g.yOffset);
            const float right = left + static_cast<float>(g.width);
            const float bottom = top - static_cast<float>(g.height);
            V3F_C4B_T2F_Quad q;
            q.tl.x = q.bl.x = left;
            q.tr.x = q.br.x = right;
            q.tl.y = q.tr.y = top;
            q.bl.y = q.br.y = bottom;
            // Avoids dividing by zero when there is no picture; the quads are still stored, so the
            // glyph count and content size do not depend on the texture.
            if (tw > 0.f && th > 0.f) {
                // The glyph's y counts down the picture while node y goes up, so the quad's top
                // corners take the smaller v.
                const float u0 = static_cast<float>(g.x) / tw, u1 = static_cast<float>(g.x + g.width) / tw;
                const float v0 = static_cast<float>(g.y) / th, v1 = static_cast<float>(g.y + g.height) / th;
                q.tl.u = q.bl.u = u0;
                q.tr.u = q.br.u = u1;
                q.tl.v = q.tr.v = v0;
                q.bl.v = q.br.v = v1;
            }
            quads_.push_back(q);
        }
    }
    setContentSize(Size(static_cast<float>(textW), static_cast<float>(textH)));
}

void LabelBMFont::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || !texture_ || quads_.empty()) return;
    const Color3B c = getColor();
    const uint8_t a = getOpacity();
    if (a == 0) return;
    Color4B colour{c.r, c.g, c.b, a};
    if (texture_->hasPremultipliedAlpha()) {
        // Adding 127 before the division rounds to nearest: 100 at opacity 129 gives 13027 / 255 =
        // 51, where plain truncation would give 50.
        auto scale = [a](uint8_t ch) { return static_cast<uint8_t>((ch * a + 127) / 255); };
        colour = Color4B{scale(c.r), scale(c.g), scale(c.b), a};
    }
    // Each quad is copied, so the stored ones stay in node space and the next draw does not
    // transform them twice.
    for (V3F_C4B_T2F_Quad q : quads_) {
        for (V3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
            const Vec2 p = nodeToWorld.apply(Vec2(v->x, v->y));
            v->x = p.x;
            v->y = p.y;
            v->color = colour;
        }
        renderer->drawQuad(q, texture_.get(), blend_);
    }
}

}  // namespace engine
