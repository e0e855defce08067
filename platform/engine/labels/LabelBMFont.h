#pragma once
/// @file LabelBMFont.h
/// A string drawn from a bitmap font: one textured quad per character, cut from the font's page
/// picture (see BMFontDescriptor for the .fnt format).
///
/// Layout, in the font's pixels (one point each): lines are split at "\n" and are the font's
/// lineHeight apart; along a line the pen starts at 0, a kerning pair's amount is added between
/// two characters, each character's quad sits at the pen plus its xoffset (and its yoffset down
/// from the line's top), and the pen moves by its xadvance. A line is as wide as its pen travel;
/// lines are placed inside the widest by the alignment (left by default). Characters the font
/// lacks are skipped (no quad, no advance; each logged once per font); kerning then pairs the
/// characters either side of the gap. Malformed UTF-8 bytes count as U+FFFD.
///
/// Content size: (widest line, lines × lineHeight), set whenever the text or font changes
/// (an empty string is one empty line: (0, lineHeight)). A content size set afterwards is kept
/// until the next change and does not move the glyphs, which stay laid out from the top of the
/// text's own height.
///
/// Text: `setString` keeps the string byte for byte and `getString` answers it unchanged.
///
/// Drawing: each quad goes to the renderer's batch with the node's colour and opacity (colour
/// premultiplied by opacity when the page picture is) and the label's blend function; one page
/// texture makes the whole label one batch. Fonts are read once per path (BMFontCache); the page
/// picture comes through TextureCache.
///
/// Degrading: a missing or malformed .fnt, or a missing page picture, is logged and the label
/// draws nothing (a malformed or missing .fnt also lays out nothing: content size (0, 0)); it
/// keeps its text either way.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/labels/BMFontDescriptor.h"
#include "engine/labels/TextAlignment.h"
#include "engine/nodes/BlendFunc.h"
#include "engine/nodes/Node.h"
#include "engine/render/Quad.h"
#include "engine/textures/Texture2D.h"

namespace engine {

class LabelBMFont : public Node {
public:
    /// An autoreleased empty label without a font (draws nothing).
    static LabelBMFont* create();
    /// An autoreleased label of text in the font of fntFile (relative names through FileUtils).
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    /// An empty label without a font, anchored at its centre like a sprite.
    LabelBMFont();

    /// Sets the font and the text, and lays out once. Answers false when the font cannot be
    /// loaded (logged; the label still keeps its text).
    bool initWithString(const std::string& text, const std::string& fntFile);

    /// Replaces the text (kept exactly as given) and lays it out again if it differs.
    virtual void setString(const std::string& text);
    /// The text exactly as last set.
    const std::string& getString() const { return string_; }

    /// Changes the font (a .fnt path) and lays the text out again.
    void setFntFile(const std::string& fntFile);
    /// The .fnt path as set.
    const std::string& getFntFile() const { return fntFile_; }
    /// The parsed font, or null when it could not be loaded.
    BMFontDescriptor* getFont() const { return font_.get(); }

    /// How lines are placed inside the widest line.
    void setAlignment(TextHAlignment a);
    /// The line alignment as set.
    TextHAlignment getAlignment() const { return alignment_; }

    /// The page picture, or null.
    Texture2D* getTexture() const { return texture_.get(); }
    /// How the glyphs blend: premultiplied alpha for a premultiplied page (decoded pictures
    /// always are) unless set.
    BlendFunc getBlendFunc() const { return blend_; }
    /// Sets the blend function for good (a later font change keeps it).
    void setBlendFunc(BlendFunc b) { blend_ = b; blendSet_ = true; }

    /// Quads laid out (one per drawn character).
    size_t getGlyphCount() const { return quads_.size(); }
    /// Quad i in node space (points, origin bottom-left of the text) with its texture
    /// coordinates; the colour is filled in when drawn.
    const V3F_C4B_T2F_Quad& getGlyphQuad(size_t i) const { return quads_.at(i); }

    /// Queues one quad per character, transformed by nodeToWorld, in the renderer's batch.
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    void layout();

    std::string string_;
    std::string fntFile_;
    Ref<BMFontDescriptor> font_;
    Ref<Texture2D> texture_;
    TextHAlignment alignment_ = TextHAlignment::Left;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    bool blendSet_ = false;
    std::vector<V3F_C4B_T2F_Quad> quads_;
};

}  // namespace engine
