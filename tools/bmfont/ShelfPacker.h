#pragma once
/// @file ShelfPacker.h
/// Places rectangles on the smallest power-of-two page that holds them all: tallest first, left
/// to right in rows ("shelves"), with `padding` empty pixels between neighbours and round the
/// page's edge (so filtering a scaled glyph never picks up its neighbour). The result depends
/// only on the sizes given, so the same glyphs always land in the same places.

#include <cstddef>
#include <vector>

namespace bmfont {

class ShelfPacker {
public:
    /// A rectangle to place (width, height in pixels); x, y are filled in by pack().
    struct Box {
        int width = 0, height = 0;
        int x = 0, y = 0;
    };

    /// Places every box and answers true, or false when not even a maxSide × maxSide page holds
    /// them. The page chosen is the one of least area (then the squarer) among power-of-two sizes.
    bool pack(std::vector<Box>& boxes, int padding, int maxSide = 4096);

    /// The page chosen by the last successful pack().
    int pageWidth() const { return width_; }
    int pageHeight() const { return height_; }

private:
    /// Shelf placement at a page width; answers the height used (padding included) and fills x, y.
    static int placeAtWidth(std::vector<Box>& boxes, const std::vector<size_t>& order, int width, int padding);

    int width_ = 0, height_ = 0;
};

}  // namespace bmfont
