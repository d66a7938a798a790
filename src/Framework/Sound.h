// The eight sound effects: loaded once at start-up, played fire-and-forget
// on the first free mixer channel unless sound is switched off.
#pragma once

#include "Core/SoundId.h"

namespace kw {

// File name under data/sounds/ of an effect.
const char* soundFileName(SoundId id);

// Any effect that cannot be loaded ends the program ("Loading sound failed!").
void loadSounds();
void freeSounds();
// True when the effect was handed to the mixer (a channel was free). Muting
// is the caller's: it knows the settings.
bool playSound(SoundId id);

}  // namespace kw
