/*
 * Turns float samples into a complete WAV file in memory, then writes it out in a single call. The
 * buffer gets its final size first, and the put helpers fill it front to back, each handing the
 * next its offset. The header fields must therefore be written in exactly file order.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kw {

namespace {

// Writers into a buffer sized up front; each returns the next offset.
size_t put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    // Low byte first, as RIFF needs: 44100 (0xAC44) is stored as 44 AC.
    out[at] = static_cast<uint8_t>(v & 255u);
    out[at + 1] = static_cast<uint8_t>((v >> 8) & 255u);
    return at + 2;
}

size_t put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    return put16(out, put16(out, at, v & 0xFFFFu), v >> 16);
}

// Copies exactly four characters without the terminator, hence the trailing space in "fmt ".
size_t putTag(std::vector<uint8_t>& out, size_t at, const char* tag) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(tag[i]);
    return at + 4;
}

}  // namespace

std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out(44 + size_t(dataBytes));
    size_t at = putTag(out, 0, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
    at = put32(out, at, 36 + dataBytes);
    at = putTag(out, at, "WAVE");
    at = putTag(out, at, "fmt ");
    at = put32(out, at, 16);
    at = put16(out, at, 1);  // PCM
    at = put16(out, at, 1);  // mono
    at = put32(out, at, static_cast<uint32_t>(sampleRate));
    at = put32(out, at, static_cast<uint32_t>(sampleRate) * 2);
    at = put16(out, at, 2);
    at = put16(out, at, 16);
    at = putTag(out, at, "data");
    at = put32(out, at, dataBytes);
    for (float s : samples) {
        // Full scale is 32767 both ways, so -1 becomes -32767 and rounding cannot overflow 16
        // bits.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        at = put16(out, at, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
    }
    return out;
}

bool writeWav(const std::string& path, const std::vector<float>& samples) {
    std::vector<uint8_t> bytes = encodeWav(samples, SAMPLE_RATE);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closes even after a short write, and a failed close counts as failure because buffered bytes
    // may be lost there.
    return std::fclose(f) == 0 && ok;
}

}  // namespace kw
