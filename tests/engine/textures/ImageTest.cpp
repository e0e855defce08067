/*
 * Exercises an image class whose pixels are four bytes each, rows from the top, with colour
 * premultiplied by alpha after decoding. Test pictures come from two sources: images built from a
 * pixel function and written by the class itself, and files assembled byte by byte by the helpers
 * here, which keeps encoder and decoder mistakes from hiding each other. The fixture points the
 * process-wide file search at a scratch folder and puts the old folders back afterwards, so
 * pictures are saved by full path and loaded by bare name. Failure tests look for false, an
 * emptied image or a log line.
 */
#include "engine/textures/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "support/ScratchFolder.h"

using engine::Color4B;
using engine::FileUtils;
using engine::Image;
using engine::makeRef;
using engine::Ref;
using enginetest::LogCapture;
using enginetest::ScratchFolder;

namespace {

std::string describe(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// --- A PNG writer independent of the code under test ----------------------------------------------
// Stored (uncompressed) deflate blocks make any colour type easy to write exactly, so the decoder is
// checked against files it did not produce itself.

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char b : bytes) {
        crc ^= b;
        // 0u - (crc & 1u) is a mask: 0xffffffff when the low bit is set, so the polynomial is
        // applied, and 0 otherwise.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG and zlib store numbers with the high byte first: 258 becomes 00 00 01 02.
std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string le32(uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// The length counts the data alone, while the checksum covers type and data. An empty IEND is
// therefore 4 + 4 + 0 + 4 = 12 bytes.
std::string chunk(const std::string& type, const std::string& data) {
    return be32(uint32_t(data.size())) + type + data + be32(crc32(type + data));
}

std::string zlibStored(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t pos = 0;
    // The condition comes last so that empty input still gets one block, of length 0 and marked
    // final, without which the stream would not end.
    do {
        // A stored block has a 16-bit length. 70,000 bytes become a block of 65,535 with last
        // false and one of 4,465 with last true.
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        out.push_back(char(last ? 1 : 0));
        out.push_back(char(n & 0xff));
        out.push_back(char(n >> 8));
        // The length is repeated with its bits inverted, which inflaters compare: n = 18 gives 12
        // 00 ed ff.
        out.push_back(char(~n & 0xff));
        out.push_back(char((~n >> 8) & 0xff));
        out.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes. For the single byte 97 both sums become 98, so the
    // trailer is 00 62 00 62.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return out + be32((b << 16) | a);
}

const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

// Depth 8, the colour type, then zeros for compression, filter and interlace: 13 bytes of data and
// 25 for the whole chunk, which the truncation test counts on.
std::string ihdr(uint32_t w, uint32_t h, uint8_t colourType) {
    return chunk("IHDR", be32(w) + be32(h) + std::string{char(8), char(colourType), 0, 0, 0});
}

/// An 8-bit PNG of the given colour type (0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA) from
/// packed samples, rows from the top; `beforeData` holds PLTE / tRNS chunks.
std::string makePng(int w, int h, uint8_t colourType, const std::vector<uint8_t>& samples,
                    const std::string& beforeData = {}) {
    // The sample count must be w · h · channels, since the row length is taken from it rather than
    // from the colour type: 6 RGB samples in one row give 6 bytes. h must not be 0.
    const size_t rowBytes = samples.size() / size_t(h);
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // filter: none
        raw.append(reinterpret_cast<const char*>(samples.data()) + size_t(y) * rowBytes, rowBytes);
    }
    return kPngSignature + ihdr(uint32_t(w), uint32_t(h), colourType) + beforeData + chunk("IDAT", zlibStored(raw)) +
           chunk("IEND", "");
}

// --- Fixture -------------------------------------------------------------------------------------

/// A scratch folder that is also the only search folder, so relative names resolve into it.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // shared() is one object for the whole process, so a change left in place would affect
        // later tests.
        savedSearchPaths_ = FileUtils::shared().getSearchPaths();
        FileUtils::shared().setSearchPaths({scratch.path()});
    }
    void TearDown() override { FileUtils::shared().setSearchPaths(savedSearchPaths_); }

    /// A w × h image whose pixel (x, y) is pick(x, y), stored as given (premultiplied).
    static Ref<Image> build(int w, int h, const std::function<Color4B(int, int)>& pick) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color4B c = pick(x, y);
                uint8_t* p = &px[(size_t(x) + size_t(y) * size_t(w)) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        auto image = makeRef<Image>();
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is recorded
        // and the image is returned anyway. The colours are not converted, so pick must keep the
        // channels at or below alpha to give a valid premultiplied pixel.
        EXPECT_TRUE(image->initWithRawData(px.data(), w, h, /*premultiplied=*/true));
        return image;
    }

    /// Decodes a file (through the search folders); fails the test when it does not decode.
    static Ref<Image> load(const std::string& name) {
        auto image = makeRef<Image>();
        EXPECT_TRUE(image->initWithFile(name)) << name;
        return image;
    }

    // Alpha has to match exactly; the tolerance applies to colour alone. A size mismatch ends just
    // this helper, so the caller goes on.
    static void expectSamePixels(const Image& expected, const Image& actual, int tolerance = 0) {
        ASSERT_EQ(expected.getWidth(), actual.getWidth());
        ASSERT_EQ(expected.getHeight(), actual.getHeight());
        int reported = 0;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x) {
                Color4B e = expected.getPixel(x, y), a = actual.getPixel(x, y);
                bool close = std::abs(e.r - a.r) <= tolerance && std::abs(e.g - a.g) <= tolerance &&
                             std::abs(e.b - a.b) <= tolerance && e.a == a.a;
                // Counts mismatches and reports the first five, so one broken 256 × 2 picture does
                // not print 512 failures.
                if (!close && reported++ < 5)
                    ADD_FAILURE() << "pixel (" << x << "," << y << "): expected " << describe(e) << ", got "
                                  << describe(a);
            }
    }

    ScratchFolder scratch;

private:
    std::vector<std::string> savedSearchPaths_;
};

// --- Layout and pixel access ---------------------------------------------------------------------

TEST_F(ImageTest, RawDataIsCopiedWithRowsFromTheTop) {
    std::vector<uint8_t> px(3 * 2 * 4);
    // Each byte equals its own offset, so a wrong pixel reveals where it was read from: (1, 1) is
    // at (1 + 1 · 3) · 4 = 16.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i);
    auto image = makeRef<Image>();
    ASSERT_TRUE(image->initWithRawData(px.data(), 3, 2, false));
    px.assign(px.size(), 0xee);  // the image keeps its own copy

    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_EQ(image->getDataLength(), 24u);
    EXPECT_FALSE(image->hasPremultipliedAlpha());
    // Pixel (x, y) is at byte (x + y·w)·4.
    EXPECT_EQ(image->getPixel(0, 0), (Color4B{0, 1, 2, 3}));
    EXPECT_EQ(image->getPixel(2, 0), (Color4B{8, 9, 10, 11}));
    EXPECT_EQ(image->getPixel(1, 1), (Color4B{16, 17, 18, 19}));
    EXPECT_EQ(image->getData()[23], 23);
}

TEST_F(ImageTest, PixelAccessOutsideTheImageIsHarmless) {
    auto image = build(4, 3, [](int x, int y) { return Color4B{uint8_t(x), uint8_t(y), 7, 255}; });
    const std::vector<uint8_t> before(image->getData(), image->getData() + image->getDataLength());
    // {4, 0} has the same linear index as (0, 1), so checking the index alone would let it
    // through. For {1 << 30, 1} the byte offset (2^30 + 4) · 4 wraps to 16 in 32 bits, inside the
    // 48-byte buffer, so the coordinates themselves must be checked.
    const int outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}, {-1, -1}, {1 << 30, 1}};
    for (auto& p : outside) {
        EXPECT_EQ(image->getPixel(p[0], p[1]), (Color4B{0, 0, 0, 0})) << p[0] << "," << p[1];
        image->setPixel(p[0], p[1], {1, 2, 3, 4});
    }
    EXPECT_EQ(std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLength()), before);

    image->setPixel(3, 2, {9, 8, 7, 6});
    EXPECT_EQ(image->getPixel(3, 2), (Color4B{9, 8, 7, 6}));
    EXPECT_EQ(image->getPixel(2, 2), (Color4B{2, 2, 7, 255}));

    // A default-constructed image has no buffer, so these calls must cope with null data and zero
    // size.
    Image empty;
    EXPECT_EQ(empty.getPixel(0, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(empty.getData(), nullptr);
    empty.setPixel(0, 0, {1, 1, 1, 1});
    empty.flipVertically();
}

TEST_F(ImageTest, FlipVerticallyReversesRows) {
    for (int h : {1, 2, 3, 4}) {
        auto image = build(3, h, [](int x, int y) { return Color4B{uint8_t(x), uint8_t(y), 0, 255}; });
        image->flipVertically();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(image->getPixel(x, y), (Color4B{uint8_t(x), uint8_t(h - 1 - y), 0, 255}))
                    << "h=" << h << " (" << x << "," << y << ")";
    }
}

TEST_F(ImageTest, RawDataOfUnacceptableSizeIsRefused) {
    // 16 bytes are enough for the 2 × 2 image set up first but not for the oversized cases, so
    // refusal must come before the data is read.
    std::vector<uint8_t> px(16, 1);
    struct Case {
        const uint8_t* data;
        int w, h;
    };
    const Case cases[] = {{nullptr, 1, 1}, {px.data(), 0, 1}, {px.data(), 1, -1},
                          {px.data(), Image::kMaxDimension + 1, 1}, {px.data(), 1, Image::kMaxDimension + 1}};
    for (const Case& c : cases) {
        LogCapture logs;
        auto image = makeRef<Image>();
        // Gives the image pixels first; otherwise isEmpty below would hold even if the refused
        // call changed nothing.
        ASSERT_TRUE(image->initWithRawData(px.data(), 2, 2, true));
        EXPECT_FALSE(image->initWithRawData(c.data, c.w, c.h, true)) << c.w << " x " << c.h;
        EXPECT_TRUE(image->isEmpty()) << "a refused init leaves the image empty";
        EXPECT_EQ(logs.count(), 1u) << logs.dump();
    }
}

// --- Alpha conversions ---------------------------------------------------------------------------

TEST_F(ImageTest, PremultiplyRoundsToNearest) {
    // A colour channel becomes channel · alpha / 255, so 255 · 128 / 255 = 128, and alpha passes
    // through.
    EXPECT_EQ(Image::premultiplied({255, 0, 0, 128}), (Color4B{128, 0, 0, 128}));
    EXPECT_EQ(Image::premultiplied({255, 255, 255, 0}), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(Image::premultiplied({10, 20, 30, 255}), (Color4B{10, 20, 30, 255}));
    // Cutting off the fraction would give 0, 1, 2 here and 2, 1, 0 in the next row.
    EXPECT_EQ(Image::premultiplied({1, 2, 3, 191}), (Color4B{1, 1, 2, 191}));  // 0.749, 1.498, 2.247
    EXPECT_EQ(Image::premultiplied({200, 100, 50, 3}), (Color4B{2, 1, 1, 3}));   // 2.35, 1.18, 0.59
}

TEST_F(ImageTest, UnpremultiplyEdgeCases) {
    EXPECT_EQ(Image::unpremultiplied({0, 0, 0, 0}), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(Image::unpremultiplied({5, 9, 200, 0}), (Color4B{0, 0, 0, 0})) << "alpha 0 has no colour";
    // 200 · 255 / 100 = 510, which would wrap to 254 in a byte without the clamp.
    EXPECT_EQ(Image::unpremultiplied({200, 100, 101, 100}), (Color4B{255, 255, 255, 100}))
        << "channels above alpha clamp to 255";
    EXPECT_EQ(Image::unpremultiplied({128, 64, 0, 128}), (Color4B{255, 128, 0, 128}));  // 127.5 rounds up
    EXPECT_EQ(Image::unpremultiplied({1, 0, 2, 2}), (Color4B{128, 0, 255, 2}));
    EXPECT_EQ(Image::unpremultiplied({17, 0, 255, 255}), (Color4B{17, 0, 255, 255}));
}

TEST_F(ImageTest, PremultipliedValuesSurviveUnpremultiplyThenPremultiply) {
    // Every valid premultiplied value (channel ≤ alpha) comes back exactly: the PNG round trip of
    // a premultiplied image is lossless.
    for (int a = 0; a <= 255; ++a)
        for (int p = 0; p <= a; ++p) {
            // Red runs through the values 0 to a while green runs the other way. Rounding the
            // straight value is off by at most 0.5, and multiplying by a / 255 shrinks that below
            // one half (at 255 there is no error), so it rounds back: 2 at alpha 3 gives 170, and
            // 170 · 3 / 255 = 2.
            Color4B c{uint8_t(p), uint8_t(a - p), uint8_t(p / 2), uint8_t(a)};
            ASSERT_EQ(Image::premultiplied(Image::unpremultiplied(c)), c) << describe(c);
        }
    // The straight colour is what a low alpha loses: at alpha 3 only 4 levels per channel are left.
    Color4B stored = Image::premultiplied({200, 100, 50, 3});
    EXPECT_EQ(Image::unpremultiplied(stored), (Color4B{170, 85, 85, 3}));
}

// --- PNG -----------------------------------------------------------------------------------------

struct RoundTripCase {
    const char* label;
    int w, h;
    // Channels must not exceed alpha, or the round trip cannot be exact, since unpremultiplying
    // clamps them. The % (x + 1) in the case with every alpha level keeps blue at or below x.
    std::function<Color4B(int, int)> pick;  // premultiplied
};

TEST_F(ImageTest, PngRoundTripKeepsPremultipliedPixelsExactly) {
    const RoundTripCase cases[] = {
        {"opaque gradient, odd width", 7, 5,
         [](int x, int y) { return Color4B{uint8_t(x * 36), uint8_t(y * 60), uint8_t(255 - x * y * 7), 255}; }},
        {"fully transparent among opaque", 4, 4,
         [](int x, int y) { return (x + y) % 2 ? Color4B{0, 0, 0, 0} : Color4B{250, 20, 90, 255}; }},
        {"half transparent", 3, 2,
         [](int x, int y) {
             const Color4B half[] = {{128, 0, 0, 128}, {0, 64, 32, 128}, {127, 127, 127, 127},
                                     {1, 2, 3, 129},   {100, 50, 25, 128}, {64, 64, 64, 64}};
             return half[x + y * 3];
         }},
        {"every alpha level", 256, 2,
         [](int x, int y) { return Color4B{uint8_t(x), uint8_t(y ? x / 2 : x / 3), uint8_t(x * 7 % (x + 1)), uint8_t(x)}; }},
        {"one pixel, alpha 1", 1, 1, [](int, int) { return Color4B{1, 0, 1, 1}; }},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto original = build(c.w, c.h, c.pick);
        ASSERT_TRUE(original->saveToFile(scratch / "round.png"));
        auto reloaded = load("round.png");
        EXPECT_TRUE(reloaded->hasPremultipliedAlpha());
        expectSamePixels(*original, *reloaded);
    }
}

TEST_F(ImageTest, PngHoldsStraightAlphaUnlessToldOtherwise) {
    auto image = build(1, 1, [](int, int) { return Color4B{128, 0, 64, 128}; });
    // Un-premultiplied into the file (255, 0, 128, 128), premultiplied again on reading.
    ASSERT_TRUE(image->saveToFile(scratch / "straight.png"));
    EXPECT_EQ(load("straight.png")->getPixel(0, 0), (Color4B{128, 0, 64, 128}));
    // The stored bytes as they are: the reader takes them as straight and multiplies once more.
    ASSERT_TRUE(image->saveToFile(scratch / "raw.png", /*unpremultiply=*/false));
    // 128 · 128 / 255 = 64.25 gives 64, and 64 · 128 / 255 = 32.1 gives 32.
    EXPECT_EQ(load("raw.png")->getPixel(0, 0), (Color4B{64, 0, 32, 128}));
    // An image that is not premultiplied is written as it is.
    auto straight = makeRef<Image>();
    const uint8_t px[] = {255, 0, 128, 128};
    ASSERT_TRUE(straight->initWithRawData(px, 1, 1, /*premultiplied=*/false));
    ASSERT_TRUE(straight->saveToFile(scratch / "plain.png"));
    EXPECT_EQ(load("plain.png")->getPixel(0, 0), (Color4B{128, 0, 64, 128}));
}

struct DecodeCase {
    const char* label;
    std::string file;
    std::vector<Color4B> expected;  // 2 × 1 pixels, premultiplied
};

TEST_F(ImageTest, DecodesEveryPngColourTypeToPremultipliedRgba) {
    // Three RGB entries, (255, 0, 0), (16, 32, 48) and (200, 100, 50), with alphas 128, 255 and 3.
    // The length 9 is given because the colour string contains NUL bytes.
    const std::string palette = chunk("PLTE", std::string("\xff\x00\x00\x10\x20\x30\xc8\x64\x32", 9)) +
                                chunk("tRNS", std::string("\x80\xff\x03", 3));  // entry 2 has alpha 3
    // The samples are straight and the expected pixels premultiplied: grey 90 with alpha 0 becomes
    // all zeros, and palette entry 2 becomes (2, 1, 1, 3). Sources without alpha get 255.
    const DecodeCase cases[] = {
        {"grey", makePng(2, 1, 0, {0, 200}), {{0, 0, 0, 255}, {200, 200, 200, 255}}},
        {"grey + alpha", makePng(2, 1, 4, {255, 128, 90, 0}), {{128, 128, 128, 128}, {0, 0, 0, 0}}},
        {"rgb", makePng(2, 1, 2, {10, 20, 30, 255, 254, 253}), {{10, 20, 30, 255}, {255, 254, 253, 255}}},
        {"rgba", makePng(2, 1, 6, {255, 0, 0, 128, 10, 20, 30, 255}), {{128, 0, 0, 128}, {10, 20, 30, 255}}},
        {"palette with transparency", makePng(2, 1, 3, {0, 2}, palette), {{128, 0, 0, 128}, {2, 1, 1, 3}}},
        {"palette, opaque entry", makePng(2, 1, 3, {1, 1}, palette), {{16, 32, 48, 255}, {16, 32, 48, 255}}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.label);
        scratch.write("typed.png", c.file);
        auto image = load("typed.png");
        ASSERT_EQ(image->getWidth(), 2);
        ASSERT_EQ(image->getHeight(), 1);
        EXPECT_EQ(image->getDataLength(), 8u);
        EXPECT_TRUE(image->hasPremultipliedAlpha());
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(image->getPixel(x, 0), c.expected[size_t(x)])
                << "pixel " << x << ": " << describe(image->getPixel(x, 0));
    }
}

TEST_F(ImageTest, FormatIsToldByContentNotByName) {
    scratch.write("really-a-png.jpg", makePng(1, 1, 6, {255, 0, 0, 128}));
    EXPECT_EQ(load("really-a-png.jpg")->getPixel(0, 0), (Color4B{128, 0, 0, 128}));

    // A single flat 8 × 8 block loses little in JPEG, so a tolerance of 3 is enough after the
    // lossy trip.
    auto jpeg = build(8, 8, [](int, int) { return Color4B{40, 160, 220, 255}; })->encodeJPEG();
    ASSERT_FALSE(jpeg.empty());
    scratch.write("really-a-jpeg.png", std::string(jpeg.begin(), jpeg.end()));
    Color4B c = load("really-a-jpeg.png")->getPixel(3, 3);
    EXPECT_NEAR(c.r, 40, 3);
    EXPECT_NEAR(c.g, 160, 3);
    EXPECT_NEAR(c.b, 220, 3);
}

TEST_F(ImageTest, WorkerThreadsDecodeAtTheSameTime) {
    // As the texture loader does: `new` on each worker, decode, hand back. The files differ, so
    // any state shared between decodes would show up as a wrong colour or a failure.
    constexpr int kThreads = 4;
    // Red is 40 · i, at most 120 for four threads, which stays under the alpha of 128 and keeps
    // the pixels valid.
    for (int i = 0; i < kThreads; ++i)
        ASSERT_TRUE(build(64, 64, [i](int, int) { return Color4B{uint8_t(40 * i), 10, 20, 128}; })
                        ->saveToFile(scratch / ("worker" + std::to_string(i) + ".png")));
    // Each worker writes its own slot, so no lock is needed, and the slots are read after the
    // joins.
    std::vector<Color4B> seen(kThreads);
    std::vector<std::thread> workers;
    for (int i = 0; i < kThreads; ++i)
        workers.emplace_back([i, &seen] {
            for (int round = 0; round < 20; ++round) {
                auto* image = new Image();
                bool ok = image->initWithFile("worker" + std::to_string(i) + ".png");
                Color4B c = ok ? image->getPixel(63, 63) : Color4B{0, 0, 0, 0};
                // Round 0 records the colour; a later difference stores (1, 1, 1, 1), which
                // matches no expected colour. The marker sticks: a correct colour in the next
                // round differs from it and writes it again.
                if (round == 0 || c != seen[size_t(i)]) seen[size_t(i)] = round == 0 ? c : Color4B{1, 1, 1, 1};
                image->release();
            }
        });
    for (auto& t : workers) t.join();
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(seen[size_t(i)], (Color4B{uint8_t(40 * i), 10, 20, 128})) << i;
}

// --- JPEG ----------------------------------------------------------------------------------------

TEST_F(ImageTest, JpegRoundTripIsCloseAndOpaque) {
    // A smooth gradient with one 16 × 16 block (a whole JPEG macroblock, so the colour does not
    // bleed) of half-transparent red-orange: its colour is written un-premultiplied, alpha dropped.
    auto original = build(48, 32, [](int x, int y) {
        // 100 · 255 / 128 = 199.2 and 50 · 255 / 128 = 99.6 give the straight colour checked
        // below.
        if (x >= 16 && x < 32 && y >= 16) return Color4B{100, 50, 0, 128};
        return Color4B{uint8_t(x * 5), uint8_t(y * 7), uint8_t(128 + x - y), 255};
    });
    for (const char* name : {"shot.jpg", "shot.JPEG", "shot.Jpg"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(original->saveToFile(scratch / name));
        auto reloaded = load(name);
        ASSERT_EQ(reloaded->getWidth(), 48);
        ASSERT_EQ(reloaded->getHeight(), 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x) ASSERT_EQ(reloaded->getPixel(x, y).a, 255) << x << "," << y;
        // The gradient away from the block (the decoder's chroma upsampling blurs across its edge).
        auto opaque = build(14, 14, [&](int x, int y) { return original->getPixel(x, y); });
        // Pixels 0 to 13 in both directions end two short of the block at 16, outside the blur.
        auto opaqueBack = build(14, 14, [&](int x, int y) { return reloaded->getPixel(x, y); });
        expectSamePixels(*opaque, *opaqueBack, 8);
        // The block: straight colour (199, 100, 0), not the over-black (100, 50, 0).
        Color4B c = reloaded->getPixel(24, 24);
        EXPECT_NEAR(c.r, 199, 8);
        EXPECT_NEAR(c.g, 100, 8);
        EXPECT_NEAR(c.b, 0, 8);
    }
}

// --- Failures ------------------------------------------------------------------------------------

struct BadFile {
    const char* label;
    std::string content;
};

TEST_F(ImageTest, BrokenFilesAnswerFalseWithOneLogLineNamingTheFile) {
    std::mt19937 rng(1234);
    std::string noise(512, '\0');
    for (char& ch : noise) ch = char(rng());
    noise[0] = 'Q';  // neither signature
    const std::string small = makePng(2, 2, 6, std::vector<uint8_t>(16, 200));
    // 8 + 25 = 33 bytes, ending right after the header chunk; the check below confirms the layout
    // by finding the type name after the 4-byte length.
    const std::string truncated = small.substr(0, kPngSignature.size() + 25);  // signature + IHDR
    ASSERT_EQ(truncated.substr(kPngSignature.size() + 4, 4), "IHDR");

    // 1 × 1, 24 bits: file header, info header, one padded row.
    const std::string bmp1x1 = std::string("BM") + le32(58) + le32(0) + le32(54) + le32(40) + le32(1) + le32(1) +
                               std::string{1, 0, 24, 0} + le32(0) + le32(4) + le32(2835) + le32(2835) + le32(0) +
                               le32(0) + std::string{10, 20, 30, 0};
    // Cutting 30 bytes from the small PNG removes IEND (12), the IDAT checksum (4), the Adler-32
    // (4) and the last 10 of 18 raw bytes. The huge size would need 2^20 · 2^20 · 4 = 2^42 bytes
    // of pixels, so it has to be refused without allocating them.
    const BadFile cases[] = {
        {"empty file", ""},
        {"random bytes", noise},
        {"a PNG signature and random bytes", kPngSignature + noise},
        {"a PNG truncated after the header", truncated},
        {"a PNG cut inside its data", small.substr(0, small.size() - 30)},
        {"a huge declared size", kPngSignature + ihdr(1u << 20, 1u << 20, 6) + chunk("IEND", "")},
        // Complete, valid pictures that stb alone would decode: only the size limit refuses them.
        {"a width beyond the limit", makePng(Image::kMaxDimension + 1, 1, 0, std::vector<uint8_t>(16385, 7))},
        {"a height beyond the limit", makePng(1, Image::kMaxDimension + 1, 0, std::vector<uint8_t>(16385, 7))},
        {"a zero width", kPngSignature + ihdr(0, 4, 6) + chunk("IEND", "")},
        {"a JPEG start and nothing more", std::string("\xff\xd8\xff\xe0", 4)},
        {"a BMP picture (valid, but not a format the game ships)", bmp1x1},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.label);
        scratch.write("broken.png", c.content);
        LogCapture logs;
        auto image = makeRef<Image>();
        EXPECT_FALSE(image->initWithFile("broken.png"));
        EXPECT_TRUE(image->isEmpty());
        EXPECT_EQ(image->getWidth(), 0);
        EXPECT_EQ(logs.count(), 1u) << logs.dump();
        EXPECT_TRUE(logs.has({"broken.png"})) << logs.dump();
    }

    LogCapture logs;
    auto image = makeRef<Image>();
    EXPECT_FALSE(image->initWithFile("no-such-picture.png"));
    EXPECT_EQ(logs.count(), 1u) << logs.dump();
    EXPECT_TRUE(logs.has({"no-such-picture.png"})) << logs.dump();
    EXPECT_EQ(Image::createWithFile("no-such-picture.png"), nullptr);

    logs.clear();
    // There is no file here; the third argument is the name that goes into the log.
    EXPECT_FALSE(image->initWithImageData(nullptr, 0, "in-memory thing"));
    EXPECT_TRUE(logs.has({"in-memory thing"})) << logs.dump();
}

TEST_F(ImageTest, AFailedDecodeEmptiesAnImageThatHadPixels) {
    auto image = build(2, 2, [](int, int) { return Color4B{1, 1, 1, 255}; });
    LogCapture logs;
    // Five bytes that start no picture format; the four pixels set above must not survive them.
    const uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(image->initWithImageData(junk, sizeof junk, "junk"));
    EXPECT_TRUE(image->isEmpty());
    EXPECT_EQ(image->getPixel(0, 0), (Color4B{0, 0, 0, 0}));
}

TEST_F(ImageTest, SavingFailuresAnswerFalseWithALogLine) {
    auto image = build(2, 2, [](int, int) { return Color4B{10, 20, 30, 255}; });
    struct Case {
        const char* label;
        std::string path;
    };
    // In the last case the final dot of the path belongs to the folder, so the extension must be
    // looked for after the last slash.
    const Case cases[] = {
        {"missing folder", scratch / "no/such/folder/shot.png"},
        {"missing folder, jpeg", scratch / "nowhere/shot.jpg"},
        {"unknown extension", scratch / "shot.bmp"},
        {"no extension", scratch / "shot"},
        {"extension only on the folder", scratch / "pics.png/shot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture logs;
        EXPECT_FALSE(image->saveToFile(c.path));
        EXPECT_TRUE(logs.has({"Image", c.path})) << logs.dump();
        EXPECT_FALSE(FileUtils::shared().isFileExist(c.path));
    }

    LogCapture logs;
    // With no pixels there is nothing to encode: the encoders answer an empty buffer, and saving
    // fails although the folder and extension are fine.
    Image empty;
    EXPECT_FALSE(empty.saveToFile(scratch / "empty.png"));
    EXPECT_TRUE(logs.has({"empty.png"})) << logs.dump();
    EXPECT_TRUE(empty.encodePNG().empty());
    EXPECT_TRUE(empty.encodeJPEG().empty());
}

}  // namespace
