/*
 * Loads one SDL_mixer chunk per sound and plays them by id; the numeric value of SoundId indexes
 * both tables, so SOUND_FILES must keep the enum's order. The mixer's audio device has to be open
 * before loadSounds runs.
 */
#include "Framework/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

namespace kw {

namespace {
Mix_Chunk* chunks[SOUND_COUNT] = {};
const char* const SOUND_FILES[SOUND_COUNT] = {"put.wav",   "fall.wav",  "jump.wav",  "dig.wav",
                                              "step1.wav", "step2.wav", "step3.wav", "step4.wav"};
}  // namespace

const char* soundFileName(SoundId id) { return SOUND_FILES[static_cast<int>(id)]; }

void loadSounds() {
    for (int i = 0; i < SOUND_COUNT; ++i) {
        char sndfname[512];
        std::snprintf(sndfname, sizeof sndfname, "data/sounds/%s", SOUND_FILES[i]);
        SDL_RWops* rw = SDL_RWFromFile(sndfname, "rb");
        // The 1 makes SDL_mixer close rw itself.
        chunks[i] = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunks[i]) {
            std::printf("Loading sound failed!");
            std::fflush(stdout);
            std::exit(1);
        }
    }
}

void freeSounds() {
    for (Mix_Chunk*& c : chunks) {
        if (c) Mix_FreeChunk(c);
        // Cleared so that a later playSound returns false instead of using a freed chunk.
        c = nullptr;
    }
}

bool playSound(SoundId id) {
    Mix_Chunk* chunk = chunks[static_cast<int>(id)];
    if (!chunk) return false;
    // Takes any free channel and plays once without a time limit; with all channels busy the
    // result is false.
    return Mix_PlayChannelTimed(-1, chunk, 0, -1) != -1;
}

}  // namespace kw
