#pragma once
/// @file LabelTTF.h
/// A sprite showing a string drawn in a TrueType font.
///
/// Text: `setString` keeps the string byte for byte and `getString` answers it back unchanged,
/// whatever it holds (UTF-8, malformed bytes, an empty string), so game state kept only as label
/// text reads back exactly. See TextRasterizer for how the text is laid out: "\n" breaks lines;
/// with a dimensions width > 0 lines wrap to it and sit in the dimensions box by the alignments.
///
/// Fonts: the font name goes through FontRegistry (a family such as "Thonburi" or a file such as
/// "Arial Rounded MT Bold.ttf"); glyphs the font lacks come from the registry's fallback font.
/// Sizes are in points (one point is one pixel). Fonts are shared through FontCache.
///
/// Picture: the text is drawn white with its coverage as alpha into an Image (premultiplied
/// RGBA8888), which becomes the sprite's texture (uploaded when first drawn). The fill colour is
/// the node colour (`setColor`) tinting that white, so colour and opacity changes cost no
/// re-render. The picture is re-rendered only when the text, font, size, dimensions or an
/// alignment actually changes (setting the same value again keeps the texture).
///
/// Content size: the picture's size: the text's size, or the dimensions where they are positive
/// (a zero dimensions height takes the text's height). An empty string has no texture (it draws
/// nothing) and the content size (0, font height), or the dimensions.
///
/// Degrading: a font file that cannot be opened falls back (logged) to the default font; when no
/// font at all can be opened the label keeps its text, has content size (0, 0) and draws nothing.

#include <string>

#include "engine/base/Ref.h"
#include "engine/labels/TextAlignment.h"
#include "engine/math/Size.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/Image.h"

namespace engine {

class LabelTTF : public Sprite {
public:
    /// The size labels made without one get (points).
    static constexpr float kDefaultFontSize = 12.f;

    /// An autoreleased empty label in the default font at kDefaultFontSize.
    static LabelTTF* create();
    /// An autoreleased label of text in fontName (a family or a file) at fontSize points.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    /// The same laid out in a box of dimensions (points; width 0: no wrapping, height 0: the
    /// text's height) with the given alignments.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                            TextHAlignment hAlign, TextVAlignment vAlign = TextVAlignment::Top);
    /// An empty label; call initWithString before use (the factories do).
    LabelTTF();

    /// Sets everything and renders once. Answers true (a missing font degrades, see the file
    /// comment).
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        Size dimensions = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                        TextVAlignment vAlign = TextVAlignment::Top);

    /// Replaces the text (kept exactly as given). Virtual so a subclass can check or refuse a
    /// change; it re-renders only if the picture changes.
    virtual void setString(const std::string& text);
    /// The text exactly as last set.
    const std::string& getString() const { return string_; }

    /// A family or file name (see FontRegistry); kept as given.
    void setFontName(const std::string& fontName);
    /// The font name exactly as set.
    const std::string& getFontName() const { return fontName_; }
    /// The full path of the font file drawn with ("" when none can be found).
    const std::string& getFontFile() const { return fontFile_; }
    /// In points; rounded to whole pixels (1..512) when drawn.
    void setFontSize(float size);
    /// The size as set, in points.
    float getFontSize() const { return fontSize_; }
    /// The layout box in points (see the file comment); (0, 0) is none.
    void setDimensions(Size dimensions);
    /// The layout box as set.
    Size getDimensions() const { return dimensions_; }
    /// Each line's place across the box (default Left); matters only when the box is wider
    /// than a line, i.e. with a dimensions width or several lines.
    void setHorizontalAlignment(TextHAlignment a);
    /// The horizontal alignment as set.
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    /// The lines' place up and down the box (default Top); matters only with a dimensions height.
    void setVerticalAlignment(TextVAlignment a);
    /// The vertical alignment as set.
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    /// The rendered picture (white text, premultiplied alpha), or null while nothing is drawn.
    /// Kept after the texture has uploaded, for read-back.
    Image* getImage() const { return image_.get(); }

protected:
    /// The text drawn: the label's string by default (a text field shows its placeholder when
    /// empty).
    virtual const std::string& displayedString() const { return string_; }
    /// Renders again if the drawn text or a layout setting differs from the last render.
    void updateTexture();

private:
    /// What the current picture was made from.
    struct RenderKey {
        std::string text;
        std::string fontFile;
        int pixelSize = 0;
        Size dimensions;
        TextHAlignment hAlign = TextHAlignment::Left;
        TextVAlignment vAlign = TextVAlignment::Top;
        bool operator==(const RenderKey&) const = default;
    };
    void render(const RenderKey& key);

    std::string string_;
    std::string fontName_;
    std::string fontFile_;
    float fontSize_ = kDefaultFontSize;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Ref<Image> image_;
    RenderKey rendered_;
    bool hasRendered_ = false;
    bool initialising_ = false;
};

}  // namespace engine
