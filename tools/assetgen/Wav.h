// 16-bit mono PCM WAV files. Samples are floats in -1..1; they are clamped
// when stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kw {

constexpr int SAMPLE_RATE = 44100;

std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate);
// Returns false when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& samples);

}  // namespace kw
