#pragma once
/// @file Options.h
/// What bmfont-maker is asked to draw, read from its command line:
///
///     bmfont-maker --font F.ttf --size 48 --chars "0123456789" --out dir/score
///                  [--face NAME] [--fill #RRGGBB[@pos],...] [--outline PX] [--outline-color #RRGGBB]
///                  [--shadow DX,DY,BLUR,OPACITY] [--shadow-color #RRGGBB] [--spacing PX]
///                  [--padding PX] [--monospace CHARS]
///
/// --out is the output path without extension: dir/score.fnt and dir/score.png are written.
/// --fill is one colour, or a vertical gradient of several colours from the glyphs' top to the
/// baseline (a stop without "@place" sits evenly between its neighbours; the first defaults to 0,
/// the last to 1). --monospace gives the characters listed one advance, the widest one's, with
/// each picture centred in it, so a counting score does not jiggle. Sizes are pixels of the page.

#include <string>
#include <vector>

namespace bmfont {

/// A colour with straight (not premultiplied) alpha, 0..1 per channel.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

/// One stop of the fill gradient: a colour at a place from 0 (the glyphs' top) to 1 (the baseline).
struct GradientStop {
    double at = 0;
    Rgba color;
};

struct Options {
    std::string fontFile;
    int size = 32;               ///< pixels (the font's em at 72 dpi)
    std::u32string chars;        ///< code points, in the order given, each once
    std::string outPath;         ///< without extension
    std::string face;            ///< name for the info line; empty: the font's family name
    std::vector<GradientStop> fill{{0, {1, 1, 1, 1}}};
    int outline = 0;             ///< pixels of outline round every glyph
    Rgba outlineColor{0, 0, 0, 1};
    bool shadow = false;
    double shadowDx = 0, shadowDy = 0;  ///< pixels right and down
    double shadowBlur = 0;              ///< Gaussian standard deviation, pixels
    double shadowOpacity = 0.3;
    Rgba shadowColor{0, 0, 0, 1};
    int spacing = -1;            ///< pixels added to every advance; negative: the outline width
    int padding = 2;             ///< empty pixels between glyphs and round the page's edge
    std::u32string monospace;    ///< characters that share the widest one's advance

    /// Reads argv. On a bad or missing argument answers false with a message in error.
    bool parse(int argc, char** argv, std::string& error);
};

/// Parses "#RRGGBB" or "#RRGGBBAA". Answers false for anything else.
bool parseColor(const std::string& text, Rgba& out);

}  // namespace bmfont
