// The eight sound effects: loaded once at start-up, played fire-and-forget
// on the first free mixer channel unless sound is switched off.
#pragma once

namespace kw {

enum class SoundId { Put = 0, Fall, Jump, Dig, Step1, Step2, Step3, Step4 };

constexpr int SOUND_COUNT = 8;

// File name under data/sounds/ of an effect.
const char* soundFileName(SoundId id);

// Any effect that cannot be loaded ends the program ("Loading sound failed!").
void loadSounds();
void freeSounds();
// True when the effect was handed to the mixer (not muted, a channel was free).
bool playSound(SoundId id);

}  // namespace kw
