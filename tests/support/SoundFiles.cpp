/*
 * Builds WAV images in memory. The tone maker computes interleaved samples and passes them to the
 * WAV writer, which emits a 44-byte header and then the samples through two little-endian byte
 * writers.
 */
#include "support/SoundFiles.h"

#include <cmath>
#include <numbers>

namespace test {
namespace {

void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::string wavBytes(const std::vector<std::int16_t>& samples, int sampleRate, int channels) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto chans = static_cast<std::uint32_t>(channels);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out the tag and this field, 8 of the 44 header bytes: two mono samples
    // make dataBytes 4 and the value here 40.
    put32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    put32(out, 16);            // size of the format block
    put16(out, 1);             // PCM
    put16(out, chans);
    put32(out, rate);
    put32(out, rate * chans * 2);  // bytes per second
    put16(out, chans * 2);         // bytes per frame
    put16(out, 16);                // bits per sample
    out += "data";
    put32(out, dataBytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::string toneWav(double seconds, double hz, int sampleRate, int channels, double amplitude) {
    const auto frames = static_cast<size_t>(std::lround(seconds * sampleRate));
    std::vector<std::int16_t> samples;
    samples.reserve(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        double v = amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate);
        // Scaling by 32767 keeps an amplitude of 0..1 within 16 bits on both sides, -32767 to
        // 32767; a larger amplitude would not fit.
        auto s = static_cast<std::int16_t>(std::lround(v * 32767.0));
        for (int c = 0; c < channels; ++c) samples.push_back(s);
    }
    return wavBytes(samples, sampleRate, channels);
}

}  // namespace test
