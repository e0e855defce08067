#pragma once
/// @file FyxGraphics.h
/// Pixel operations on a picture held in memory (an engine::Image: RGBA, 8 bits a channel,
/// rows from the top, pixel (x, y) at byte (x + y × width) × 4): read and write one pixel,
/// flood-fill a region bounded by border colours, and convert between straight and
/// premultiplied alpha. Works on decoded files and on the read-back of render textures and
/// screenshots alike (those are premultiplied).
///
/// Coordinates often come from outside (a touch on a picture), so every operation checks them:
/// reads clamp into the image (a touch on the right or bottom edge reads the edge pixel), writes
/// outside the image are refused, and a null or empty image does nothing (logged).
///
/// Colour match with tolerance: a colour matches a list when, for some entry, the sum of the
/// absolute differences of r, g, b and a is at most the tolerance.

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {
class Image;
}

class FyxGraphics {
public:
    /// A pixel position waiting on the flood fill's stack.
    struct Seed {
        int x = 0;
        int y = 0;
    };
    using ColorList = std::vector<engine::Color4B>;

    // --- One pixel -------------------------------------------------------------------------------

    /// The pixel at (x, y) into color, the coordinates clamped into the image. False (color
    /// (0, 0, 0, 0)) for a null or empty image.
    static bool getPointColor(const engine::Image* image, int x, int y, engine::Color4B& color);
    /// Stores color at (x, y). False, and nothing written, outside the image or without one.
    static bool setPointColor(engine::Image* image, int x, int y, engine::Color4B color);
    /// The same as getPointColor.
    static bool getImagePointColor(const engine::Image* image, int x, int y, engine::Color4B& color);
    /// The same as setPointColor.
    static bool setImagePointColor(engine::Image* image, int x, int y, engine::Color4B color);
    /// The pixel at (x, y) (clamped) as one 32-bit word holding the bytes r, g, b, a in memory
    /// order (so on a little-endian machine r is the low byte); 0 without an image.
    static uint32_t getImagePointColor(const engine::Image* image, int x, int y);

    /// True when color matches an entry of list within tolerance (see the file comment).
    static bool colorMatches(engine::Color4B color, const ColorList& list, int tolerance);

    // --- Flood fill ------------------------------------------------------------------------------

    /// Fills the region around point (cut to whole pixels, clamped into the image) with fill, up
    /// to pixels matching a border colour, by scan lines: every column and row of the image
    /// takes part, so a region that touches the picture's edge is filled to the edge. Pixels that
    /// already have the fill colour are crossed along a row but do not carry the fill into the
    /// next row.
    static void fillColor(engine::Image* image, engine::Vec2 point, engine::Color4B fill, const ColorList& borders,
                          int tolerance);
    /// fillColor with a list of one border colour.
    static void fillColor(engine::Image* image, engine::Vec2 point, engine::Color4B fill, engine::Color4B border,
                          int tolerance);
    /// One step of the fill along row y from the seed column x (both inside the image):
    /// leftwards it fills columns x − 1 down to 0, rightwards columns x up to width − 1, each
    /// pixel that does not match the borders, stopping at the first that does. Answers the number
    /// of pixels filled (0 outside the image).
    static int fillLine(engine::Image* image, int x, int y, engine::Color4B fill, const ColorList& borders,
                        int tolerance, bool leftwards);
    /// The other step: walks row y over xLeft..xRight (cut into the image; nothing for a row
    /// outside it). A pixel is fillable when it differs from fill and matches no border. After
    /// each run of fillable pixels that ends inside the span, the pixel after the run is pushed
    /// on stack; a run that reaches xRight pushes its own last pixel.
    static void searchNewSeed(engine::Image* image, std::vector<Seed>& stack, int xLeft, int xRight, int y,
                              engine::Color4B fill, const ColorList& borders, int tolerance);

    // --- Alpha ------------------------------------------------------------------------------------

    /// Premultiplies every pixel in place: r, g, b become the integer part of channel × a ÷ 255;
    /// alpha stays.
    static void blendAlpha(engine::Image* image);
    /// Divides the alpha out of every pixel in place: r, g, b become the integer part of
    /// channel × 255 ÷ a, at most 255; a pixel of alpha 0 becomes (0, 0, 0, 0). The image's own
    /// premultiplied flag is not changed: save the result with unpremultiply off.
    static void unblendAlpha(engine::Image* image);
};
