// The eight sound effects, synthesised: put (a soft wooden knock), fall (a
// low thud), jump (a short airy rise), dig (a crunchy gravel burst) and four
// soft footsteps. Each is under half a second and starts and ends at
// silence, so playing it never clicks.
#pragma once

#include <string>
#include <vector>

namespace kw {

struct SoundEffect {
    std::string fileName;  // e.g. "put.wav"
    std::vector<float> samples;
};

std::vector<SoundEffect> synthesiseSounds();

}  // namespace kw
