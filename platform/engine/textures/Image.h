#pragma once
/// @file Image.h
/// A picture in CPU memory: decoded from PNG or JPEG, filled from raw pixels (a GL read-back),
/// read and written pixel by pixel, and encoded back to PNG or JPEG.
///
/// Layout: RGBA8888, 4 bytes per pixel in the order r, g, b, a; rows from the top with no padding,
/// so pixel (x, y) is at byte (x + y·width)·4. Decoded images hold *premultiplied* alpha (each
/// colour channel multiplied by a/255, rounded), which is what the renderer blends with; files
/// hold straight alpha, so encoding divides it out again (see `unpremultiplied`).
///
/// Bad data never crashes: a missing, empty, truncated or corrupt file, a format other than PNG
/// or JPEG, or a size beyond kMaxDimension answers false and writes one log line (tag "engine")
/// naming the file; the image is then empty.
///
/// Threads: an Image holds no GL state and touches only its own pixels, FileUtils' thread-safe
/// reads and stb, so one may be made and decoded on a worker thread. Make it there with `new`
/// (not `create…`, which autoreleases into the game thread's pool) and hand the reference to the
/// game thread, which turns it into a Texture2D. One Image must not be used by two threads at once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"

namespace engine {

class Image : public Object {
public:
    /// Widths and heights above this are refused as broken or hostile data (a 16384² image is
    /// already 1 GiB of pixels).
    static constexpr int kMaxDimension = 16384;
    /// The JPEG quality `saveToFile` uses (1..100).
    static constexpr int kDefaultJpegQuality = 90;

    /// An autoreleased empty image (game thread).
    static Image* create();
    /// An autoreleased image decoded from a file, or null (logged) when it cannot be decoded.
    static Image* createWithFile(const std::string& path);
    Image() = default;
    ~Image() override = default;

    // --- Filling --------------------------------------------------------------------------------

    /// Decodes a PNG or JPEG file. A relative path goes through FileUtils' search folders. The
    /// format is told by the file's first bytes, not by its name. Grey, grey+alpha, RGB and
    /// palette pictures all become premultiplied RGBA8888. On failure the image is left empty.
    bool initWithFile(const std::string& path);
    /// Decodes PNG or JPEG bytes (not retained). nameForLog names the data in log lines.
    bool initWithImageData(const uint8_t* bytes, size_t length, const std::string& nameForLog);
    /// Copies w × h RGBA8888 pixels (rows from the top). premultiplied says whether the colours
    /// are already multiplied by alpha; they are stored as given either way. Answers false (and
    /// leaves the image empty) for null data or a size outside 1..kMaxDimension.
    bool initWithRawData(const uint8_t* rgba, int w, int h, bool premultiplied);

    // --- Reading --------------------------------------------------------------------------------

    /// Size in pixels; 0 × 0 while empty.
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    /// The pixels (see the file comment for the layout); null while empty.
    const uint8_t* getData() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    uint8_t* getData() { return pixels_.empty() ? nullptr : pixels_.data(); }
    /// Bytes in getData(): width × height × 4.
    size_t getDataLength() const { return pixels_.size(); }
    /// True when colours are stored multiplied by alpha (always for decoded images).
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    /// True while there are no pixels.
    bool isEmpty() const { return pixels_.empty(); }

    /// The stored colour at (x, y), rows from the top; (0, 0, 0, 0) outside the image.
    Color4B getPixel(int x, int y) const;
    /// Stores c at (x, y) as given (premultiplied if the image is); does nothing outside.
    void setPixel(int x, int y, Color4B c);
    /// Reverses the row order in place (GL reads pixels back bottom row first).
    void flipVertically();

    // --- Writing --------------------------------------------------------------------------------

    /// Encodes and writes the image to an absolute path, replacing the file atomically. The
    /// format follows the extension: ".png" (keeps alpha), ".jpg" or ".jpeg" (any case; drops
    /// alpha, quality kDefaultJpegQuality). With unpremultiply, premultiplied colours are divided
    /// by alpha first, as image files expect; false writes the stored bytes, which for a JPEG of
    /// a premultiplied image is the picture composited over black. Answers false with a log line
    /// naming the file for an empty image, another extension, or a failed encode or write.
    bool saveToFile(const std::string& fullPath, bool unpremultiply = true) const;
    /// The image as PNG bytes (RGBA, straight alpha when unpremultiply applies); empty on failure.
    std::vector<uint8_t> encodePNG(bool unpremultiply = true) const;
    /// The image as JPEG bytes (RGB: r, g, b after un-premultiplying when that applies, alpha
    /// dropped), quality clamped to 1..100; empty on failure.
    std::vector<uint8_t> encodeJPEG(int quality = kDefaultJpegQuality, bool unpremultiply = true) const;

    // --- Alpha conversions ----------------------------------------------------------------------

    /// r, g, b multiplied by a/255, rounded to nearest.
    static Color4B premultiplied(Color4B straight);
    /// r, g, b divided by a/255, rounded to nearest and clamped to 255 (a channel above alpha is
    /// not valid premultiplied data); alpha 0 gives (0, 0, 0, 0). For valid data (every channel
    /// ≤ alpha), premultiplied(unpremultiplied(p)) == p exactly, so premultiplied pixels survive
    /// a PNG round trip; the straight colour of a low-alpha pixel is coarse, though (alpha 3 has
    /// only four levels per channel).
    static Color4B unpremultiplied(Color4B premultiplied);

private:
    void clear();
    /// The pixels as files store them: a copy, un-premultiplied when asked and needed.
    std::vector<uint8_t> straightPixels(bool unpremultiply) const;

    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
