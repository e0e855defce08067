#pragma once
/// @file GlyphPainter.h
/// Draws one character of a TrueType font as a finished picture: the fill (one colour or a
/// vertical gradient shared by every glyph, so digits side by side shade alike), an outline of
/// the options' width round it, and a soft drop shadow under both.
///
/// Coordinates of the result, in pixels with y down: the pen stands at x = 0 on the line, the
/// line's top is y = 0. Both are moved by the outline width from the font's own line, so the
/// outline of a glyph without a left bearing starts at x = 0 and nothing rises above the line:
/// lineHeight() is the font's height plus the outline above and below (the descriptor makes it
/// taller still if a shadow reaches further down), base() its ascent plus the outline. A glyph's picture is cropped to its visible pixels; offsetX/offsetY say where
/// that crop sits from the pen and the line's top.

#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Options.h"

namespace bmfont {

/// One drawn character: straight-alpha RGBA8888 pixels, rows from the top.
struct GlyphPicture {
    char32_t id = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    int offsetX = 0, offsetY = 0;  ///< from the pen and the line's top to the picture
    int advance = 0;               ///< pen movement after the character (font advance + spacing)
};

class GlyphPainter {
public:
    /// Opens the font twice (plain and outlined) at the options' size. ok() says whether it could.
    explicit GlyphPainter(const Options& options);
    ~GlyphPainter();
    GlyphPainter(const GlyphPainter&) = delete;
    GlyphPainter& operator=(const GlyphPainter&) = delete;

    /// False (with a message in error()) when the font could not be opened.
    bool ok() const { return plain_ != nullptr && outlined_ != nullptr; }
    const std::string& error() const { return error_; }

    /// Pixels from one line's top to the next.
    int lineHeight() const;
    /// Pixels from the line's top to the baseline.
    int base() const;
    /// The font's family name, for the descriptor's info line.
    std::string familyName() const;

    /// True when the font has a glyph for c.
    bool hasGlyph(char32_t c) const;
    /// Draws c. Answers false (error() says why) when SDL_ttf cannot render it.
    bool paint(char32_t c, GlyphPicture& out);

private:
    /// Alpha of a white glyph rendered by font: width × height bytes.
    bool renderMask(TTF_Font* font, char32_t c, std::vector<double>& alpha, int& w, int& h);
    Rgba fillAt(double lineY) const;

    const Options& options_;
    TTF_Font* plain_ = nullptr;
    TTF_Font* outlined_ = nullptr;
    double gradientTop_ = 0, gradientBottom_ = 1;  // plain-font line y of the fill's first and last stop
    std::string error_;
};

}  // namespace bmfont
