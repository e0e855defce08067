#include "ShelfPacker.h"

#include <algorithm>
#include <numeric>

namespace bmfont {

int ShelfPacker::placeAtWidth(std::vector<Box>& boxes, const std::vector<size_t>& order, int width, int padding) {
    int x = padding, y = padding, shelfHeight = 0;
    for (size_t i : order) {
        Box& b = boxes[i];
        if (b.width + 2 * padding > width) return -1;
        if (x + b.width + padding > width) {  // the shelf is full: start the next one under it
            y += shelfHeight + padding;
            x = padding;
            shelfHeight = 0;
        }
        b.x = x;
        b.y = y;
        x += b.width + padding;
        shelfHeight = std::max(shelfHeight, b.height);
    }
    return y + shelfHeight + padding;
}

bool ShelfPacker::pack(std::vector<Box>& boxes, int padding, int maxSide) {
    // Tallest first keeps shelves tight; ties keep the given order so the layout is repeatable.
    std::vector<size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].height > boxes[b].height; });

    long bestArea = -1;
    int bestW = 0, bestH = 0;
    for (int w = 16; w <= maxSide; w *= 2) {
        const int used = placeAtWidth(boxes, order, w, padding);
        if (used < 0) continue;
        int h = 16;
        while (h < used) h *= 2;
        if (h > maxSide) continue;
        const long area = long(w) * h;
        // Least area wins; between equal areas the squarer page (smaller longest side).
        if (bestArea < 0 || area < bestArea || (area == bestArea && std::max(w, h) < std::max(bestW, bestH))) {
            bestArea = area;
            bestW = w;
            bestH = h;
        }
    }
    if (bestArea < 0) return false;
    placeAtWidth(boxes, order, bestW, padding);
    width_ = bestW;
    height_ = bestH;
    return true;
}

}  // namespace bmfont
