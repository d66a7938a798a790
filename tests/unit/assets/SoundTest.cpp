// The generated sound effects: the mixer loads each one, and each is short,
// audible and free of clicks at its ends (read from the samples directly).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Core/Files.h"
#include "unit/assets/TexmapImage.h"

namespace {

const char* const SOUNDS[] = {"put.wav",   "fall.wav",  "jump.wav",  "dig.wav",
                              "step1.wav", "step2.wav", "step3.wav", "step4.wav"};

struct Pcm {
    int rate = 0, channels = 0, bits = 0, format = 0;
    std::vector<int16_t> samples;
};

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Walks the RIFF chunks for "fmt " and "data".
Pcm parseWav(const std::vector<unsigned char>& b) {
    Pcm pcm;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return pcm;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t size = le32(&b[at + 4]);
        const unsigned char* body = &b[at + 8];
        if (at + 8 + size > b.size()) break;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            pcm.format = le16(body);
            pcm.channels = le16(body + 2);
            pcm.rate = static_cast<int>(le32(body + 4));
            pcm.bits = le16(body + 14);
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            for (uint32_t i = 0; i + 1 < size; i += 2) pcm.samples.push_back(static_cast<int16_t>(le16(body + i)));
        }
        at += 8 + size + (size & 1u);
    }
    return pcm;
}

class Sound : public ::testing::TestWithParam<const char*> {
protected:
    Pcm load() {
        std::string path = kwtest::dataPath(std::string("sounds/") + GetParam());
        return parseWav(kw::readWholeFile(path.c_str(), 1u << 20));
    }
};

std::string soundName(const ::testing::TestParamInfo<const char*>& info) {
    std::string n = info.param;
    return n.substr(0, n.find('.'));
}

}  // namespace

TEST_P(Sound, IsShortAudibleSixteenBitPcm) {
    Pcm pcm = load();
    ASSERT_EQ(pcm.format, 1);
    ASSERT_EQ(pcm.bits, 16);
    ASSERT_GT(pcm.rate, 0);
    ASSERT_GE(pcm.channels, 1);
    double seconds = static_cast<double>(pcm.samples.size()) / pcm.channels / pcm.rate;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LE(seconds, 0.5);
    int peak = 0;
    for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32767 / 5);
}

// A jump from or to silence is heard as a click: both ends fade to zero.
TEST_P(Sound, StartsAndEndsAtSilence) {
    Pcm pcm = load();
    ASSERT_GT(pcm.samples.size(), 100u);
    EXPECT_LE(std::abs(pcm.samples.front()), 30);
    EXPECT_LE(std::abs(pcm.samples.back()), 30);
    // And the first and last millisecond stay quiet, not just one sample.
    size_t ms = static_cast<size_t>(pcm.rate / 1000 * pcm.channels);
    for (size_t i = 0; i < ms / 4; ++i) {
        EXPECT_LE(std::abs(pcm.samples[i]), 2000) << "sample " << i;
        EXPECT_LE(std::abs(pcm.samples[pcm.samples.size() - 1 - i]), 2000) << "sample from end " << i;
    }
}

TEST_P(Sound, LoadsIntoTheMixer) {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024), 0) << Mix_GetError();
    std::string path = kwtest::dataPath(std::string("sounds/") + GetParam());
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    EXPECT_GT(chunk->alen, 0u);
    // Converted to 44.1 kHz stereo 16-bit: at most half a second of it.
    EXPECT_LE(chunk->alen, 44100u * 4u / 2u + 64u);
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(Effects, Sound, ::testing::ValuesIn(SOUNDS), soundName);
