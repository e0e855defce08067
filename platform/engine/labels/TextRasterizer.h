#pragma once
/// @file TextRasterizer.h
/// Lays a UTF-8 string out in a TrueType font and draws it into an image: the picture a
/// LabelTTF shows.
///
/// Layout:
/// - "\n" starts a new line; other control characters are dropped, malformed bytes show as
///   U+FFFD.
/// - Each character is drawn from the font if the font has it, else from the fallback font if
///   that has it, else from the font (its "missing glyph" box). Consecutive characters from one
///   font form a run, measured and drawn as a whole, so kerning applies inside runs; runs sit on
///   the font's baseline.
/// - Lines are the font's line skip apart; the text's height is one font height plus a line skip
///   per further line, its width the widest line.
/// - With dimensions.width > 0 lines are word-wrapped to that width: a line breaks at the last
///   space that keeps it inside (the spaces at the break are dropped), and a word wider than the
///   box alone is broken between characters. Without it, lines are as the text has them,
///   spaces included.
/// - The box is dimensions where they are positive and the text's size where not. Each line is
///   placed across the box by the horizontal alignment, the block of lines up and down it by the
///   vertical one; text that does not fit is cut at the box's edges.
///
/// Picture: white with the glyphs' coverage as alpha, premultiplied (every pixel is (a, a, a, a)),
/// so a sprite showing it takes its colour from the sprite's tint. One point is one pixel;
/// fractional box sizes are rounded to whole pixels.

#include <string_view>

#include <SDL_ttf.h>

#include "engine/base/Ref.h"
#include "engine/labels/TextAlignment.h"
#include "engine/math/Size.h"
#include "engine/textures/Image.h"

namespace engine {

class TextRasterizer {
public:
    struct Result {
        /// The picture (retained), null when there is nothing to draw (empty text, a zero box).
        Ref<Image> image;
        /// The box in points: the picture's size, or for empty text its would-be size (the
        /// dimensions, with the font height where they are not positive).
        Size size;
    };

    /// Lays out and draws text in font (required) with glyphs font lacks from fallback (may be
    /// null). A null font answers an empty result.
    static Result render(std::string_view text, TTF_Font* font, TTF_Font* fallback, Size dimensions,
                         TextHAlignment hAlign, TextVAlignment vAlign);
};

}  // namespace engine
