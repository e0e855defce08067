// Cost of decoding and encoding a full-screen picture (1024 × 768, the design size), the work the
// texture loader and the screenshot code do. Throughput is in decoded pixel bytes per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/textures/Image.h"

namespace {

using engine::Image;
using engine::makeRef;
using engine::Ref;

// Times PNG and JPEG encoding and decoding of one generated RGBA picture through engine::Image.
// makePicture builds the picture from a fixed seed; the encode cases compress it again in each
// iteration, while the decode cases compress it once and hand the bytes to decode, which times
// initWithImageData alone. Both directions count the same number of pixel bytes per iteration, so
// their rates compare directly.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

/// Gradients plus noise on every channel (alpha included), so neither the PNG filters nor JPEG's
/// quantisation make the picture trivially small, while still having structure like real art.
Ref<Image> makePicture() {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> noise(-8, 8);
    auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    std::vector<uint8_t> px(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &px[(size_t(x) + size_t(y) * kWidth) * 4];
            // Alpha rises from 160 at the left edge to 254 at the right (160 + 1023 * 95 / 1024).
            // With up to 8 of noise that reaches 262, which would wrap to 6 in a uint8_t without
            // the clamp.
            uint8_t a = clamp(160 + (x * 95) / kWidth + noise(rng));
            // Blue drops from 255 to 0 wherever x + y reaches a multiple of 256, which adds hard
            // diagonal edges to the smooth ramps.
            engine::Color4B c = Image::premultiplied({clamp(x * 255 / kWidth + noise(rng)),
                                                      clamp(y * 255 / kHeight + noise(rng)),
                                                      clamp(((x + y) & 255) + noise(rng)), a});
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    auto image = makeRef<Image>();
    image->initWithRawData(px.data(), kWidth, kHeight, /*premultiplied=*/true);
    return image;
}

void decode(benchmark::State& state, const std::vector<uint8_t>& file, const char* name) {
    if (file.empty()) {
        state.SkipWithError("encoding the input failed");
        return;
    }
    Image image;
    for (auto _ : state) {
        bool ok = image.initWithImageData(file.data(), file.size(), name);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(image.getData());
    }
    // The product is formed in 64 bits from the left: at 3,145,728 bytes per iteration, 683
    // iterations already exceed a 32-bit int.
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
    state.counters["file_KiB"] = double(file.size()) / 1024.0;
}

void BM_ImageDecodePNG(benchmark::State& state) {
    // The picture is built and encoded while the arguments are evaluated, so neither cost falls
    // inside decode's timed loop.
    decode(state, makePicture()->encodePNG(), "bench.png");
}

void BM_ImageDecodeJPEG(benchmark::State& state) {
    decode(state, makePicture()->encodeJPEG(), "bench.jpg");
}

void BM_ImageEncodePNG(benchmark::State& state) {
    auto picture = makePicture();
    size_t bytes = 0;
    for (auto _ : state) {
        auto file = picture->encodePNG();
        // Copied out because file is destroyed at the end of each iteration, and the size is
        // reported after the loop.
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
    state.counters["file_KiB"] = double(bytes) / 1024.0;
}

void BM_ImageEncodeJPEG(benchmark::State& state) {
    auto picture = makePicture();
    size_t bytes = 0;
    for (auto _ : state) {
        auto file = picture->encodeJPEG();
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
    state.counters["file_KiB"] = double(bytes) / 1024.0;
}

}  // namespace

BENCHMARK(BM_ImageDecodePNG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageDecodeJPEG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageEncodePNG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageEncodeJPEG)->Unit(benchmark::kMillisecond);
