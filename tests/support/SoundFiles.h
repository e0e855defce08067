#pragma once
/// @file SoundFiles.h
/// Sound files made in code for tests: 16-bit PCM WAV images of tones or of given samples, so a
/// test needs no binary fixture and states the sound it plays.

#include <cstdint>
#include <string>
#include <vector>

namespace test {

/// A RIFF/WAVE image holding 16-bit little-endian PCM. samples are interleaved when channels > 1
/// (their count should be a multiple of channels); an empty list gives a valid file with no
/// samples.
std::string wavBytes(const std::vector<std::int16_t>& samples, int sampleRate, int channels);

/// A sine tone of the given length (seconds), pitch (Hz) and amplitude (0..1), as a WAV image.
std::string toneWav(double seconds, double hz = 440.0, int sampleRate = 22050, int channels = 1,
                    double amplitude = 0.5);

}  // namespace test
